/*
 * Turns a map's nodes into a ranked list of missing files, then into text. The collecting pass
 * groups links by file name: the first link supplies the descriptive details, later ones add to
 * the count and the pages. The summary and the parent hint both work from that list, without
 * walking the map again.
 */
#include "report/missing_links.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/regular_file.h"
#include "report/node_facts.h"

namespace veltrane {
namespace {

// SeenPages serves only during the walk, beside Target's Pages; it is left behind when Target is
// moved out.
struct Group {
  MissingTarget Target;
  std::unordered_set<std::string> SeenPages;
};

}  // namespace

std::vector<MissingTarget> CollectMissingTargets(const SiteMap& map) {
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> by_name;
  ForEachNodeFacts(map, nullptr, [&](const NodeFacts& facts) {
    if (facts.Kind != NodeKind::Missing) return;
    // groups.size() is the index the new group will get, so this must come before emplace_back; a
    // known name keeps its old index. The name is copied because FileName is valid only until the
    // next node.
    auto [it, inserted] = by_name.emplace(std::string(facts.FileName), groups.size());
    if (inserted) {
      groups.emplace_back();
      MissingTarget& target = groups.back().Target;
      const LinkFrom first = LinkFromOf(map, *facts.Node);
      target.Path = facts.Node->Path.ToString();
      target.WrittenKept = !first.Written.empty();
      target.Written = target.WrittenKept ? first.Written : target.Path;
      target.AboveBase = first.AboveBase;
      groups.back().Target.FileName = facts.FileName;
      groups.back().Target.Name = SiteName(map, *facts.Node);
    }
    Group& group = groups[it->second];
    ++group.Target.LinkCount;
    RecordLinkFrom(map, *facts.Node, group.Target.From, group.Target.Pages, group.SeenPages);
  });
  std::vector<MissingTarget> targets;
  targets.reserve(groups.size());
  for (Group& group : groups) {
    // Asked once per file after the walk, not once per link.
    group.Target.PermissionDenied = PermissionDenied(group.Target.FileName);
    targets.push_back(std::move(group.Target));
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [](const MissingTarget& a, const MissingTarget& b) {
                     if (a.LinkCount != b.LinkCount) return a.LinkCount > b.LinkCount;
                     return a.Path < b.Path;
                   });
  return targets;
}

std::string MissingTargetsText(const std::vector<MissingTarget>& targets) {
  if (targets.empty()) return "No missing links\n";
  std::string text = "Missing links, most linked first:\n";
  for (const MissingTarget& target : targets) {
    AppendLinkedTarget(
        text, target.LinkCount, target.Name,
        WrittenNote(target.Name, target.Written, target.WrittenKept, target.AboveBase), target.From,
        target.PermissionDenied ? "permission denied" : "");
  }
  return text;
}

std::string ParentDirectoryHint(const std::vector<MissingTarget>& targets,
                                std::string_view base_dir) {
  std::uint64_t links = 0;
  std::uint64_t above = 0;
  for (const MissingTarget& target : targets) {
    for (const LinkFrom& from : target.From) {
      ++links;
      if (from.AboveBase) ++above;
    }
  }
  // Exactly a tenth is not enough: 1 of 10 gives no hint, 2 of 10 does. An empty list also ends
  // here, as 0 <= 0.
  if (above * 10 <= links) return {};
  std::string parent(base_dir);
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  if (parent == "/") return {};
  const std::size_t slash = parent.rfind('/');
  const std::string_view last =
      std::string_view(parent).substr(slash == std::string::npos ? 0 : slash + 1);
  // Cutting off a final "." or ".." would not lead to the parent, so a step up is appended: ".."
  // becomes "../..".
  if (last == "." || last == ".." || last.empty()) {
    parent += parent.empty() ? ".." : "/..";
  } else if (slash == std::string::npos) {
    parent = ".";
  } else {
    // "/usr/share" becomes "/usr"; for "/usr" the slash at 0 is kept, giving "/" and not an empty
    // name.
    parent.erase(slash == 0 ? 1 : slash);
  }
  return GroupedNumber(above) + " of " + GroupedNumber(links) +
         " missing links climb above BASE_DIR: try its parent, " + parent + "\n";
}

}  // namespace veltrane
