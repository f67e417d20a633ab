/*
 * Writes a map as one JSON document in three stretches: a head with format, counts and options,
 * then the nodes one by one, then the closing sections. Head and sections are gathered in a string
 * by the Append functions, while nodes go through WriteRecord. The head leaves the "nodes" array
 * open and WriteJsonMap closes it, so each section starts with its own comma. Commas are placed by
 * hand throughout, and optional parts bring the comma that goes before them. FileNameText carries
 * what it learnt about the base directory from node to node within one walk.
 */
#include "report/json_map_writer.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "report/node_facts.h"
#include "report/offsite_links.h"
#include "report/record_fields.h"
#include "report/record_room.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

// The key is written unescaped, so it must be plain text that needs no JSON escapes.
void AppendKey(std::string& out, std::string_view key) {
  out.push_back('"');
  out.append(key);
  out.append("\":");
}

void AppendTextMember(std::string& out, std::string_view key, std::string_view text) {
  AppendKey(out, key);
  AppendJsonText(out, text);
}

void AppendNumberMember(std::string& out, std::string_view key, std::int64_t n) {
  AppendKey(out, key);
  out.append(std::to_string(n));
}

void AppendBoolMember(std::string& out, std::string_view key, bool value) {
  AppendKey(out, key);
  out.append(value ? "true" : "false");
}

// Puts a comma before each text but the first, so an empty list comes out as [].
void AppendTextArray(std::string& out, const std::vector<std::string>& texts) {
  out.push_back('[');
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendJsonText(out, texts[i]);
  }
  out.push_back(']');
}

// The four counts of the offsite check.
void AppendOffsiteCounts(std::string& out, const OffsiteAddresses& addresses) {
  // Only addresses that have a result are counted, so the four counts can add up to less than the
  // number of addresses.
  OffsiteCounts counts;
  for (const std::optional<OffsiteResult>& result : addresses.Results) {
    if (result) counts.Add(result->Kind);
  }
  out.push_back(',');
  AppendNumberMember(out, "offsite_ok", counts.Ok);
  out.push_back(',');
  AppendNumberMember(out, "offsite_redirected", counts.Redirected);
  out.push_back(',');
  AppendNumberMember(out, "offsite_broken", counts.Broken);
  out.push_back(',');
  AppendNumberMember(out, "offsite_unchecked", counts.Unchecked);
}

// `has` alone decides between text and null: an empty text with `has` set is still written as a
// text.
void AppendTextOrNullMember(std::string& out, std::string_view key, bool has,
                            std::string_view text) {
  AppendKey(out, key);
  if (has) {
    AppendJsonText(out, text);
  } else {
    out.append("null");
  }
}

// The members of one result: kind, status, final_url, permanent, reason and cached.
void AppendOffsiteResult(std::string& out, const OffsiteResult& result) {
  AppendTextMember(out, "kind", OffsiteKindName(result.Kind));
  out.push_back(',');
  AppendKey(out, "status");
  // A status of 0 stands for no status and is written as null.
  out.append(result.Status == 0 ? std::string("null") : std::to_string(result.Status));
  out.push_back(',');
  AppendTextOrNullMember(out, "final_url", !result.FinalUrl.empty(), result.FinalUrl);
  out.push_back(',');
  AppendBoolMember(out, "permanent", result.Permanent);
  out.push_back(',');
  AppendTextOrNullMember(out, "reason", !result.Reason.empty(), result.Reason);
  out.push_back(',');
  AppendBoolMember(out, "cached", result.Cached);
}

// For an offsite node of a checked map: its "url" and "offsite_check" (null for an
// address that was not asked, such as one of another scheme).
void AppendOffsiteNodeFields(std::string& out, const OffsiteAddresses& addresses,
                             const LinkNode& node) {
  const std::uint32_t id = addresses.IdOf(node);
  out.push_back(',');
  // A node without an id gets null for both members, and kNone is never handed to Address. A node
  // with an id but no result keeps its url beside a null "offsite_check".
  AppendTextOrNullMember(out, "url", id != OffsiteAddresses::kNone,
                         id != OffsiteAddresses::kNone ? addresses.Address(id) : "");
  out.push_back(',');
  AppendKey(out, "offsite_check");
  if (id == OffsiteAddresses::kNone || !addresses.Results[id]) {
    out.append("null");
    return;
  }
  out.push_back('{');
  AppendOffsiteResult(out, *addresses.Results[id]);
  out.push_back('}');
}

// Ends inside the open "nodes" array: the caller must write the nodes and then the closing
// bracket.
void AppendHead(std::string& out, const SiteMap& map, const ReportRunOptions& run) {
  out.append("{\n");
  AppendTextMember(out, "format", "veltrane-map 2");
  out.append(",\n\"counts\": {");
  AppendNumberMember(out, "links", map.LinkCount);
  out.push_back(',');
  AppendNumberMember(out, "missing", map.MissingCount);
  out.push_back(',');
  AppendNumberMember(out, "circular", map.CircularCount);
  out.push_back(',');
  AppendNumberMember(out, "offsite", map.OffsiteCount);
  // Left out when the run does not exclude, so that a reader can tell this from a count of 0.
  if (run.Excluding) {
    out.push_back(',');
    AppendNumberMember(out, "excluded", static_cast<std::int64_t>(map.Excluded.size()));
  }
  if (map.OffsiteUrls.Checked) AppendOffsiteCounts(out, map.OffsiteUrls);
  out.append("},\n\"options\": {");
  AppendTextMember(out, "base_dir", run.BaseDir);
  out.push_back(',');
  AppendTextMember(out, "home", run.Home);
  out.push_back(',');
  AppendTextMember(out, "host", run.Host);
  out.push_back(',');
  AppendTextMember(out, "scheme", run.Scheme);
  out.push_back(',');
  AppendBoolMember(out, "html5", run.Html5);
  // Written only when on, so a missing member means false; "html5" and "cancelled" are written
  // either way.
  if (run.CheckOffsite) {
    out.push_back(',');
    AppendBoolMember(out, "check_offsite", true);
  }
  out.push_back(',');
  AppendBoolMember(out, "cancelled", run.Cancelled);
  out.append("},\n\"nodes\": [");
}

// Writes the file names of a walk, which all start with its base directory: whether
// the base stands in JSON as it is is told once, then only the rest of each name is
// looked at. The text is the one WriteJsonText writes for the whole name.
class FileNameText {
 public:
  // Joins base and rest between one pair of quotes when both are plain: with the base "/srv/site"
  // (length 9), "/srv/site/a.html" is written as the kept base followed by "/a.html". The base is
  // recognised by its length alone, so one object must serve a single walk, and `name` must be at
  // least base_length long.
  char* Write(char* at, std::string_view name, std::size_t base_length) {
    // Every name of a walk starts with the same base: the first one tells it.
    if (!base_known_ || base_length != base_.size()) {
      base_.assign(name.substr(0, base_length));
      base_plain_ = PlainJsonLength(base_) == base_.size();
      base_known_ = true;
    }
    const std::string_view below = name.substr(base_length);
    // One part that is not plain sends the whole name to WriteJsonText. A text that is not valid
    // UTF-8 becomes an object instead of a string, which cannot be put together from two
    // separately written pieces.
    if (!base_plain_ || PlainJsonLength(below) != below.size()) return WriteJsonText(at, name);
    *at++ = '"';
    at = Literal{base_}.Put(at);
    at = Literal{below}.Put(at);
    *at++ = '"';
    return at;
  }

 private:
  std::string base_;
  bool base_known_ = false;
  bool base_plain_ = true;
};

// A node's file name as JSON, or null where it has none.
struct FileNameField {
  FileNameText& Names;
  const NodeFacts& Facts;
  // An upper limit for what Put writes; the four bytes are the letters of null.
  std::size_t Bound() const {
    return Facts.HasFileName ? JsonTextBound(Facts.FileName.size()) : std::size_t{4};
  }
  char* Put(char* at) const {
    if (!Facts.HasFileName) return Literal{"null"}.Put(at);
    return Names.Write(at, Facts.FileName, Facts.BaseLength);
  }
};

// A text as JSON, or null where there is none.
struct JsonTextOrNull {
  // Selects between text and null; an empty Text does not by itself mean null.
  bool Has;
  std::string_view Text;
  std::size_t Bound() const { return Has ? JsonTextBound(Text.size()) : std::size_t{4}; }
  char* Put(char* at) const { return Has ? WriteJsonText(at, Text) : Literal{"null"}.Put(at); }
};

// The path, `key`, then the display text, which mostly is the path and is then
// written as a copy of the path's text.
struct PathAndDisplayText {
  std::string_view Path;
  // Brings its own punctuation, as in ,"display_text": and is written unescaped.
  std::string_view Key;
  std::string_view Display;
  // The copy made in Put needs no extra room: it happens only when both texts are equal, and then
  // their bounds are equal too.
  std::size_t Bound() const {
    return JsonTextBound(Path.size()) + Key.size() + JsonTextBound(Display.size());
  }
  char* Put(char* at) const {
    char* const path_text = at;
    at = WriteJsonText(at, Path);
    const std::size_t path_length = static_cast<std::size_t>(at - path_text);
    at = Literal{Key}.Put(at);
    // The same pointer and length settle equality without reading the bytes. Otherwise the
    // contents are compared, so equal texts held in different places are copied as well.
    const bool same_view = Display.data() == Path.data() && Display.size() == Path.size();
    if (!same_view && Display != Path) return WriteJsonText(at, Display);
    // Copies the finished JSON with its quotes and escapes. The source ends where the key begins
    // and the copy starts after the key, so the two ranges do not overlap.
    std::memmove(at, path_text, path_length);
    return at + path_length;
  }
};

// Writes one node of the "nodes" array straight into the output.
void WriteNode(RecordRoom& room, FileNameText& file_names, const NodeFacts& facts,
               const std::unordered_set<const LinkNode*>* missing_anchor_nodes,
               const OffsiteAddresses* checked, std::string& offsite_fields) {
  const LinkNode& node = *facts.Node;
  // The string is shared by all nodes of the walk; without this, the fields of one offsite node
  // would turn up again in the nodes after it.
  offsite_fields.clear();
  if (checked != nullptr && facts.Kind == NodeKind::Offsite)
    AppendOffsiteNodeFields(offsite_fields, *checked, node);
  std::string_view anchor_field;
  // Without a set the member is left out; with one, each node gets true or false. Nodes are looked
  // up by address, so the set must point into the very map being walked.
  if (missing_anchor_nodes != nullptr) {
    anchor_field = missing_anchor_nodes->count(&node) != 0 ? ",\"missing_anchor\":true"
                                                           : ",\"missing_anchor\":false";
  }
  // Node 0, the root, opens the array, and each later node brings the comma that parts it from the
  // one before. A negative parent and a line of 0 become null. The kind name goes between literal
  // quotes without escaping, so KindName has to return plain text.
  WriteRecord(room, LiteralChoice{facts.Number == 0, {"\n{\"number\":"}, {",\n{\"number\":"}},
              Decimal{facts.Number}, Literal{",\"parent\":"},
              DecimalOr{facts.Parent >= 0, facts.Parent, "null"}, Literal{",\"depth\":"},
              Decimal{facts.Depth}, Literal{",\"kind\":\""}, Literal{KindName(facts.Kind)},
              Literal{"\",\"scheme\":"}, JsonText{node.Scheme.View()}, Literal{",\"host\":"},
              JsonText{node.Host.View()}, Literal{",\"path\":"},
              PathAndDisplayText{node.Path.View(), ",\"display_text\":", facts.DisplayText},
              Literal{",\"file_name\":"}, FileNameField{file_names, facts},
              LiteralChoice{node.FoundIgnoringCase,
                            {",\"found_ignoring_case\":true,\"name_on_disk\":"},
                            {",\"found_ignoring_case\":false,\"name_on_disk\":"}},
              JsonTextOrNull{node.FoundIgnoringCase, facts.NameOnDisk}, Literal{",\"line\":"},
              DecimalOr{node.Line != 0, node.Line, "null"}, Literal{anchor_field},
              Literal{offsite_fields}, Literal{"}"});
}

// Each link of `from` as "page", "line" and "fragment"; with `written`, also how the
// link was written and whether it climbed above the base directory.
void AppendLinksFrom(std::string& out, const std::vector<LinkFrom>& from, bool written = false) {
  AppendKey(out, "from");
  out.push_back('[');
  for (std::size_t i = 0; i < from.size(); ++i) {
    out.append(i == 0 ? "{" : ",{");
    AppendTextMember(out, "page", from[i].Page);
    out.push_back(',');
    AppendKey(out, "line");
    // As with the nodes, a line of 0 is written as null.
    out.append(from[i].Line == 0 ? std::string("null") : std::to_string(from[i].Line));
    out.push_back(',');
    // HasFragment keeps an empty fragment apart from none at all: only a link without one gets
    // null.
    AppendTextOrNullMember(out, "fragment", from[i].HasFragment, from[i].Fragment);
    if (written) {
      out.push_back(',');
      AppendTextOrNullMember(out, "written", !from[i].Written.empty(), from[i].Written);
      out.push_back(',');
      AppendBoolMember(out, "above_base", from[i].AboveBase);
    }
    out.push_back('}');
  }
  out.push_back(']');
}

void AppendMissingAnchors(std::string& out, const std::vector<MissingAnchor>& anchors) {
  out.append(",\n\"missing_anchors\": [");
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    const MissingAnchor& anchor = anchors[i];
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "page", anchor.Page);
    out.push_back(',');
    AppendTextMember(out, "fragment", anchor.Fragment);
    out.push_back(',');
    AppendNumberMember(out, "links", anchor.LinkCount);
    out.push_back(',');
    AppendLinksFrom(out, anchor.From);
    out.push_back('}');
  }
  out.append("]");
}

void AppendMissing(std::string& out, const std::vector<MissingTarget>& targets) {
  out.append(",\n\"missing\": [");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const MissingTarget& target = targets[i];
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "file_name", target.FileName);
    out.push_back(',');
    AppendNumberMember(out, "links", target.LinkCount);
    out.push_back(',');
    AppendKey(out, "pages");
    AppendTextArray(out, target.Pages);
    out.push_back(',');
    AppendTextMember(out, "name", target.Name);
    out.push_back(',');
    // The flag adds "written" and "above_base" to each link, which the missing anchors and offsite
    // sections leave out.
    AppendLinksFrom(out, target.From, true);
    out.push_back('}');
  }
  out.append("]");
}

void AppendCaseMismatches(std::string& out, const std::vector<CaseMismatch>& mismatches) {
  out.append(",\n\"did_you_mean\": [");
  for (std::size_t i = 0; i < mismatches.size(); ++i) {
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "written", mismatches[i].Written);
    out.push_back(',');
    AppendTextMember(out, "on_disk", mismatches[i].NameOnDisk);
    out.push_back(',');
    AppendNumberMember(out, "links", mismatches[i].LinkCount);
    out.push_back('}');
  }
  out.append("]");
}

// Writes the bare array without a key, so that AppendDiff can use it for both "broken" and
// "fixed".
void AppendPageLinks(std::string& out, const std::vector<PageLink>& links) {
  out.push_back('[');
  for (std::size_t i = 0; i < links.size(); ++i) {
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "page", links[i].Page);
    out.push_back(',');
    AppendTextMember(out, "target", links[i].Target);
    out.push_back('}');
  }
  out.push_back(']');
}

// Both lists are written even when empty, so a diff without changes still has its two arrays.
void AppendDiff(std::string& out, const MapDiff& diff) {
  out.append(",\n\"diff\": {");
  AppendTextMember(out, "against", diff.Against);
  out.append(",\n\"broken\": ");
  AppendPageLinks(out, diff.Broken);
  out.append(",\n\"fixed\": ");
  AppendPageLinks(out, diff.Fixed);
  out.append("}");
}

void AppendOffsite(std::string& out, const std::vector<OffsiteTarget>& targets,
                   const OffsiteAddresses& addresses) {
  out.append(",\n\"offsite\": [");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const OffsiteTarget& target = targets[i];
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "url", addresses.Address(target.Id));
    out.push_back(',');
    // The target's id must be one that has a result, as the optional is read here without a test.
    const OffsiteResult& result = *addresses.Results[target.Id];
    AppendOffsiteResult(out, result);
    out.append(",\"hops\":[");
    for (std::size_t h = 0; h < result.Hops.size(); ++h) {
      out.append(h == 0 ? "{" : ",{");
      AppendTextMember(out, "url", result.Hops[h].Url);
      out.push_back(',');
      AppendNumberMember(out, "status", result.Hops[h].Status);
      out.push_back('}');
    }
    out.append("],");
    AppendNumberMember(out, "links", target.LinkCount);
    out.push_back(',');
    AppendKey(out, "pages");
    AppendTextArray(out, target.Pages);
    out.push_back(',');
    AppendLinksFrom(out, target.From);
    out.push_back('}');
  }
  out.append("]");
}

// A null pointer drops its section, while a pointer to an empty list still gives the section with
// an empty array. A reader can thus tell what was not asked for from what was asked for and not
// found.
void AppendSections(std::string& out, const SiteMap& map, const ReportContext& context) {
  if (context.Missing != nullptr) AppendMissing(out, *context.Missing);
  if (context.CaseMismatches != nullptr) AppendCaseMismatches(out, *context.CaseMismatches);
  if (context.Orphans != nullptr) {
    out.append(",\n\"orphans\": ");
    AppendTextArray(out, *context.Orphans);
  }
  if (context.Diff != nullptr) AppendDiff(out, *context.Diff);
  if (context.MissingAnchors != nullptr) AppendMissingAnchors(out, *context.MissingAnchors);
  // The targets carry only ids, so their addresses and results are looked up in the map's own
  // table, which must be the one the ids were taken from.
  if (context.Offsite != nullptr) AppendOffsite(out, *context.Offsite, map.OffsiteUrls);
}

}  // namespace

void WriteJsonMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context) {
  std::string text;
  AppendHead(text, map, context.Run);
  out.Append(text);
  RecordRoom room(out);
  FileNameText file_names;
  // Null for a map whose offsite addresses were not checked; its nodes then have neither "url" nor
  // "offsite_check".
  const OffsiteAddresses* checked = map.OffsiteUrls.Checked ? &map.OffsiteUrls : nullptr;
  // Declared outside the walk so that its storage can be reused from node to node.
  std::string offsite_fields;
  ForEachNodeFacts(map, context.NameOnDisk, [&](const NodeFacts& facts) {
    WriteNode(room, file_names, facts, context.MissingAnchorNodes, checked, offsite_fields);
  });
  // Drops the head, which has already been handed to `out`, and closes the "nodes" array before
  // the sections add their leading commas.
  text.assign("\n]");
  AppendSections(text, map, context);
  text.append("\n}\n");
  out.Append(text);
}

}  // namespace veltrane
