/*
 * Compares the missing links of two maps, one of which may be read back from a JSON file.
 * MissingLinksOf takes them from a map in memory and ReadMissingLinks from a file, both through
 * AddOnce, which drops repeats and keeps the order. CompareMissingLinks then takes the difference
 * each way and MapDiffText prints it. The comparison works only because both sides name pages and
 * targets in the same form, by SiteName and SiteNameOfPath.
 */
#include "report/map_diff.h"

#include <cerrno>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "model/regular_file.h"
#include "report/json_reader.h"
#include "report/linked_target.h"
#include "report/node_facts.h"

namespace veltrane {
namespace {

using LinkKey = std::pair<std::string, std::string>;

// `seen` must be the same set for all calls that fill one `set`. The key is built from copies, so
// both strings can still be moved into the list afterwards.
void AddOnce(MissingLinkSet& set, std::set<LinkKey>& seen, std::string page, std::string target) {
  if (!seen.insert({page, target}).second) return;
  set.Links.push_back({std::move(page), std::move(target)});
}

// The depth of -1 stands for a node without a "depth" member, or with a null one, which ReadNodes
// rejects.
struct JsonNode {
  std::int64_t Depth = -1;
  std::string Kind;
  std::string Path;
};

bool ReadNode(JsonReader& reader, JsonNode& node) {
  std::string key;
  if (!reader.BeginObject()) return false;
  while (reader.NextMember(key)) {
    bool ok = key == "depth"  ? reader.ReadInteger(node.Depth, -1)
              : key == "kind" ? reader.ReadString(node.Kind)
              : key == "path" ? reader.ReadText(node.Path)
                              : reader.Skip();
    if (!ok) return false;
  }
  // NextMember returns false both at the closing brace and on malformed text; only Failed() tells
  // them apart.
  return !reader.Failed();
}

// Reads the "nodes" array: the parent of a node at depth d is the last node read at
// depth d - 1, as the nodes stand in walk order.
bool ReadNodes(JsonReader& reader, MissingLinkSet& links, std::string& error) {
  // Holds the names on the way from the root to the node last read, indexed by depth.
  std::vector<std::string> texts_by_depth;
  std::set<LinkKey> seen;
  if (!reader.BeginArray()) return false;
  while (reader.NextElement()) {
    JsonNode node;
    if (!ReadNode(reader, node)) return false;
    auto depth = static_cast<std::size_t>(node.Depth);
    // A node may go at most one level below the one before it, so the first must have depth 0. The
    // negative test comes first because a negative depth turns into a huge unsigned value.
    if (node.Depth < 0 || depth > texts_by_depth.size()) {
      error = "a node out of walk order";
      return false;
    }
    // Shrinking drops the names of a finished branch: after depths 0, 1, 2, 1 two names are left,
    // so a node at depth 3 would now be refused, while one at depth 2 gets the latest depth 1 node
    // as its page.
    texts_by_depth.resize(depth + 1);
    // Missing links and the pages that hold them are on the site: named by SiteName.
    texts_by_depth[depth] = SiteNameOfPath(node.Path);
    if (node.Kind == "missing") {
      AddOnce(links, seen, depth == 0 ? std::string() : texts_by_depth[depth - 1],
              texts_by_depth[depth]);
    }
  }
  return !reader.Failed();
}

// Reads the "options" object: the base directory, home page and mode of the run.
bool ReadRun(JsonReader& reader, MapRun& run) {
  std::string key;
  if (!reader.BeginObject()) return false;
  while (reader.NextMember(key)) {
    bool ok = key == "base_dir" ? reader.ReadText(run.BaseDir)
              : key == "home"   ? reader.ReadText(run.Home)
              : key == "html5"  ? reader.ReadBool(run.Html5)
                                : reader.Skip();
    if (!ok) return false;
  }
  // Set only once the whole object has been read; a member that it lacks keeps its default.
  run.Known = !reader.Failed();
  return run.Known;
}

void AppendLinks(std::string& text, const std::vector<PageLink>& links) {
  for (const PageLink& link : links) {
    text.append("  ").append(link.Page).append(" -> ").append(link.Target).append("\n");
  }
}

// The links of `a` that `b` lacks, in the order of `a`; the set serves for lookup only.
std::vector<PageLink> Minus(const MissingLinkSet& a, const MissingLinkSet& b) {
  std::set<LinkKey> in_b;
  for (const PageLink& link : b.Links) in_b.insert({link.Page, link.Target});
  std::vector<PageLink> result;
  for (const PageLink& link : a.Links) {
    if (in_b.count({link.Page, link.Target}) == 0) result.push_back(link);
  }
  return result;
}

// The most a JSON map is taken to hold: larger, it is no map of a site that fits
// in memory, and reading it would only fill the memory.
constexpr std::size_t kMaxMapBytes = std::size_t{4} << 30;

}  // namespace

MissingLinkSet MissingLinksOf(const SiteMap& map) {
  MissingLinkSet links;
  std::set<LinkKey> seen;
  ForEachNodeFacts(map, nullptr, [&](const NodeFacts& facts) {
    if (facts.Kind != NodeKind::Missing) return;
    const LinkNode* parent = facts.Node->Parent;
    // A missing root has no page, so its page name is empty, just as ReadNodes leaves it at depth
    // 0.
    AddOnce(links, seen, parent ? SiteName(map, *parent) : std::string(),
            SiteName(map, *facts.Node));
  });
  return links;
}

// Links are added as they are read, so after a false return `links` may hold part of the file and
// should not be used.
bool ReadMissingLinks(const std::string& json_file, MissingLinkSet& links, std::string& error) {
  std::string text;
  int read_error = 0;
  if (!ReadWholeFile(json_file, kMaxMapBytes, text, read_error)) {
    if (read_error == EFBIG) {
      error = json_file + " is larger than 4 GiB, more than a JSON map of veltrane-map holds";
    } else {
      error = "cannot read " + json_file + ": " + FileErrorText(read_error);
    }
    return false;
  }
  // The reader keeps a view of `text`, which must stay alive and unchanged while it reads.
  JsonReader reader(text);
  std::string key;
  bool have_nodes = false;
  std::string detail;
  if (reader.BeginObject()) {
    while (reader.NextMember(key)) {
      if (key == "nodes") {
        if (!ReadNodes(reader, links, detail)) break;
        have_nodes = true;
      } else if (key == "options") {
        if (!ReadRun(reader, links.Run)) break;
      } else if (!reader.Skip()) {
        break;
      }
    }
  }
  // The first reason found is kept: a node out of order, then the reader's own error, then
  // trailing text, then absent nodes. An empty "nodes" array is accepted, and a file without
  // "options" too, which leaves Run.Known false.
  if (detail.empty() && reader.Failed()) detail = reader.Error();
  if (detail.empty() && !reader.AtEnd()) detail = "text after the document";
  if (detail.empty() && !have_nodes) detail = "no \"nodes\"";
  if (!detail.empty()) {
    error = json_file + " is not a JSON map of veltrane-map: " + detail;
    return false;
  }
  return true;
}

// With a -> x and a -> y missing then, and a -> y and b -> z now, Broken holds b -> z and Fixed
// holds a -> x.
MapDiff CompareMissingLinks(const std::string& against, const MissingLinkSet& then,
                            const MissingLinkSet& now) {
  MapDiff diff;
  diff.Against = against;
  diff.Broken = Minus(now, then);
  diff.Fixed = Minus(then, now);
  return diff;
}

std::string BaselineMismatchText(const std::string& against, const MapRun& then,
                                 const MapRun& now) {
  // Only `then` is asked whether it is known; the caller must fill the fields of `now` even if its
  // Known is false.
  if (!then.Known) return {};
  std::vector<std::string> differences;
  if (then.BaseDir != now.BaseDir) differences.push_back("BASE_DIR " + then.BaseDir);
  if (then.Home != now.Home) differences.push_back("home page " + then.Home);
  if (then.Html5 != now.Html5) {
    // The text tells how the earlier run was made, not this one.
    differences.push_back(then.Html5 ? "with --html5" : "without --html5");
  }
  if (differences.empty()) return {};
  std::string text = "Warning: " + against + " was made by another run (";
  for (std::size_t i = 0; i < differences.size(); ++i) {
    if (i > 0) text += ", ";
    text += differences[i];
  }
  return text + "): links may differ for that alone";
}

std::string MapDiffText(const MapDiff& diff) {
  std::string text =
      "Broken since " + diff.Against + ": " + std::to_string(diff.Broken.size()) + "\n";
  AppendLinks(text, diff.Broken);
  text += "Fixed since " + diff.Against + ": " + std::to_string(diff.Fixed.size()) + "\n";
  AppendLinks(text, diff.Fixed);
  return text;
}

}  // namespace veltrane
