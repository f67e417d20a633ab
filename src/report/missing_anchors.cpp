#include "report/missing_anchors.h"

#include <algorithm>
#include <unordered_map>

#include "crawl/site_file_name.h"
#include "model/ascii.h"
#include "model/link_node.h"
#include "model/tree_walk.h"

namespace veltrane {
namespace {

// The page a link with a fragment points into, by its name below the base directory;
// false for a link that is not judged. `name` is the caller's, used again from link to
// link so that its text is not made anew for each.
bool TargetPage(const SiteMap& map, const LinkNode& node, SiteFileName& name, std::string& page) {
  if (node.Offsite || !node.Exists || map.IsExcluded(node)) return false;
  name.Assign(map.FileBaseDir(), node.Path.View());
  if (name.IntoPage()) {
    if (node.Parent == nullptr) return false;
    name.Assign(map.FileBaseDir(), node.Parent->Path.View());
  }
  page.assign(name.BelowBase());
  return true;
}

}  // namespace

std::vector<MissingAnchor> CollectMissingAnchors(const SiteMap& map, const PageAnchors& anchors,
                                                 std::unordered_set<const LinkNode*>& nodes) {
  std::vector<MissingAnchor> groups;
  std::unordered_map<std::string, std::size_t> by_key;
  std::string page;
  SiteFileName name;
  for (const WalkStop& stop : TreeWalk(map)) {
    const LinkNode& node = *stop.Node;
    const std::string_view path = node.Path.View();
    const std::size_t hash = path.find('#');
    if (hash == std::string_view::npos || !TargetPage(map, node, name, page)) continue;
    if (!anchors.WasRead(page)) continue;
    const std::string_view fragment = path.substr(hash + 1);
    if (anchors.Finds(page, fragment)) continue;
    nodes.insert(&node);
    const std::string shown = page.empty() ? std::string("/") : page;
    std::string key = shown + '#' + PercentDecoded(fragment);
    auto [it, inserted] = by_key.emplace(std::move(key), groups.size());
    if (inserted) {
      groups.emplace_back();
      groups.back().Page = shown;
      groups.back().Fragment = std::string(fragment);
      // A link that is only a fragment is written so; its Path holds its page's directory.
      const bool into_page = SiteFileName::PointsIntoPage(path);
      groups.back().Path = into_page ? std::string(path.substr(hash)) : std::string(path);
    }
    MissingAnchor& group = groups[it->second];
    ++group.LinkCount;
    if (node.Parent != nullptr) group.From.push_back(LinkFromOf(map, node));
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const MissingAnchor& a, const MissingAnchor& b) {
                     if (a.LinkCount != b.LinkCount) return a.LinkCount > b.LinkCount;
                     if (a.Page != b.Page) return a.Page < b.Page;
                     return a.Fragment < b.Fragment;
                   });
  return groups;
}

std::string MissingAnchorsText(const std::vector<MissingAnchor>& anchors) {
  if (anchors.empty()) return "No missing anchors\n";
  std::string text = "Missing anchors, most linked first:\n";
  for (const MissingAnchor& anchor : anchors) {
    const std::string name = anchor.Page + '#' + anchor.Fragment;
    AppendLinkedTarget(text, anchor.LinkCount, name, WrittenNote(name, anchor.Path, false, false),
                       anchor.From);
  }
  return text;
}

std::string MissingAnchorsLine(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " missing anchor" : " missing anchors");
}

}  // namespace veltrane
