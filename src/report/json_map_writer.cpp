#include "report/json_map_writer.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "report/decimal_text.h"
#include "report/node_facts.h"
#include "report/record_room.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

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

void AppendTextArray(std::string& out, const std::vector<std::string>& texts) {
  out.push_back('[');
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendJsonText(out, texts[i]);
  }
  out.push_back(']');
}

void AppendHead(std::string& out, const SiteMap& map, const ReportRunOptions& run) {
  out.append("{\n");
  AppendTextMember(out, "format", "veltrane-map 1");
  out.append(",\n\"counts\": {");
  AppendNumberMember(out, "links", map.LinkCount);
  out.push_back(',');
  AppendNumberMember(out, "missing", map.MissingCount);
  out.push_back(',');
  AppendNumberMember(out, "circular", map.CircularCount);
  out.push_back(',');
  AppendNumberMember(out, "offsite", map.OffsiteCount);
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
  out.push_back(',');
  AppendBoolMember(out, "cancelled", run.Cancelled);
  out.append("},\n\"nodes\": [");
}

template <std::size_t N>
char* Put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + N - 1;
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Writes the file names of a walk, which all start with its base directory: whether
// the base stands in JSON as it is is told once, then only the rest of each name is
// looked at. The text is the one WriteJsonText writes for the whole name.
class FileNameText {
 public:
  char* Write(char* at, std::string_view name, std::size_t base_length) {
    // Every name of a walk starts with the same base: the first one tells it.
    if (!base_known_ || base_length != base_.size()) {
      base_.assign(name.substr(0, base_length));
      base_plain_ = PlainJsonLength(base_) == base_.size();
      base_known_ = true;
    }
    const std::string_view base = base_;
    const std::string_view below = name.substr(base_length);
    if (!base_plain_ || PlainJsonLength(below) != below.size()) return WriteJsonText(at, name);
    *at++ = '"';
    at = Put(at, base);
    at = Put(at, below);
    *at++ = '"';
    return at;
  }

 private:
  std::string base_;
  bool base_known_ = false;
  bool base_plain_ = true;
};

// The bytes of a node beside its texts: the keys, numbers and literals.
constexpr std::size_t kNodeFrameBound = 320;

// Writes one node of the "nodes" array straight into the output.
void WriteNode(RecordRoom& room, FileNameText& file_names, const NodeFacts& facts,
               const std::unordered_set<const LinkNode*>* missing_anchor_nodes) {
  const LinkNode& node = *facts.Node;
  const std::string_view path = node.Path.View();
  const std::size_t bound =
      kNodeFrameBound + JsonTextBound(node.Scheme.Length()) + JsonTextBound(node.Host.Length()) +
      JsonTextBound(path.size()) + JsonTextBound(facts.DisplayText.size()) +
      JsonTextBound(facts.FileName.size()) + JsonTextBound(facts.NameOnDisk.size());
  char* at = room.Begin(bound);
  at = facts.Number == 0 ? Put(at, "\n{\"number\":") : Put(at, ",\n{\"number\":");
  at = WriteDecimal(at, facts.Number);
  at = Put(at, ",\"parent\":");
  at = facts.Parent < 0 ? Put(at, "null") : WriteDecimal(at, facts.Parent);
  at = Put(at, ",\"depth\":");
  at = WriteDecimal(at, facts.Depth);
  at = Put(at, ",\"kind\":\"");
  at = Put(at, KindName(facts.Kind));
  at = Put(at, "\",\"scheme\":");
  at = WriteJsonText(at, node.Scheme.View());
  at = Put(at, ",\"host\":");
  at = WriteJsonText(at, node.Host.View());
  at = Put(at, ",\"path\":");
  char* const path_text = at;
  at = WriteJsonText(at, path);
  const std::size_t path_length = static_cast<std::size_t>(at - path_text);
  at = Put(at, ",\"display_text\":");
  const bool same_view =
      facts.DisplayText.data() == path.data() && facts.DisplayText.size() == path.size();
  if (same_view || facts.DisplayText == path) {
    // The same text is written the same way: copied from just before.
    std::memmove(at, path_text, path_length);
    at += path_length;
  } else {
    at = WriteJsonText(at, facts.DisplayText);
  }
  at = Put(at, ",\"file_name\":");
  at = facts.HasFileName ? file_names.Write(at, facts.FileName, facts.BaseLength) : Put(at, "null");
  at = node.FoundIgnoringCase ? Put(at, ",\"found_ignoring_case\":true,\"name_on_disk\":")
                              : Put(at, ",\"found_ignoring_case\":false,\"name_on_disk\":");
  at = node.FoundIgnoringCase ? WriteJsonText(at, facts.NameOnDisk) : Put(at, "null");
  at = Put(at, ",\"line\":");
  at = node.Line == 0 ? Put(at, "null") : WriteDecimal(at, node.Line);
  if (missing_anchor_nodes != nullptr) {
    at = missing_anchor_nodes->count(&node) != 0 ? Put(at, ",\"missing_anchor\":true")
                                                 : Put(at, ",\"missing_anchor\":false");
  }
  *at++ = '}';
  room.End(at);
}

void AppendLinksFrom(std::string& out, const std::vector<LinkFrom>& from) {
  AppendKey(out, "from");
  out.push_back('[');
  for (std::size_t i = 0; i < from.size(); ++i) {
    out.append(i == 0 ? "{" : ",{");
    AppendTextMember(out, "page", from[i].Page);
    out.push_back(',');
    AppendKey(out, "line");
    out.append(from[i].Line == 0 ? std::string("null") : std::to_string(from[i].Line));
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
    AppendTextMember(out, "path", anchor.Path);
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
    AppendTextMember(out, "path", target.Path);
    out.push_back(',');
    AppendTextMember(out, "file_name", target.FileName);
    out.push_back(',');
    AppendNumberMember(out, "links", target.LinkCount);
    out.push_back(',');
    AppendKey(out, "pages");
    AppendTextArray(out, target.Pages);
    out.push_back(',');
    AppendTextMember(out, "name", target.Name);
    out.push_back(',');
    AppendLinksFrom(out, target.From);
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

void AppendDiff(std::string& out, const MapDiff& diff) {
  out.append(",\n\"diff\": {");
  AppendTextMember(out, "against", diff.Against);
  out.append(",\n\"broken\": ");
  AppendPageLinks(out, diff.Broken);
  out.append(",\n\"fixed\": ");
  AppendPageLinks(out, diff.Fixed);
  out.append("}");
}

void AppendSections(std::string& out, const ReportContext& context) {
  if (context.Missing != nullptr) AppendMissing(out, *context.Missing);
  if (context.CaseMismatches != nullptr) AppendCaseMismatches(out, *context.CaseMismatches);
  if (context.Orphans != nullptr) {
    out.append(",\n\"orphans\": ");
    AppendTextArray(out, *context.Orphans);
  }
  if (context.Diff != nullptr) AppendDiff(out, *context.Diff);
  if (context.MissingAnchors != nullptr) AppendMissingAnchors(out, *context.MissingAnchors);
}

}  // namespace

void WriteJsonMap(OutputBuffer& out, SiteMap& map, const ReportContext& context) {
  std::string text;
  AppendHead(text, map, context.Run);
  out.Append(text);
  RecordRoom room(out);
  FileNameText file_names;
  ForEachNodeFacts(map, context.NameOnDisk, [&](const NodeFacts& facts) {
    WriteNode(room, file_names, facts, context.MissingAnchorNodes);
  });
  text.assign("\n]");
  AppendSections(text, context);
  text.append("\n}\n");
  out.Append(text);
}

}  // namespace veltrane
