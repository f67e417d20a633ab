#include "report/node_facts.h"

#include <vector>

#include "crawl/site_file_name.h"

namespace veltrane {

std::string_view KindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Ordinary:
      return "ordinary";
    case NodeKind::Missing:
      return "missing";
    case NodeKind::Circular:
      return "circular";
    case NodeKind::Offsite:
      return "offsite";
    case NodeKind::IntoPage:
      return "into-page";
  }
  return "ordinary";
}

NodeKind ReportKindOf(const LinkNode& node) {
  switch (KindOf(node)) {
    case LinkKind::Offsite:
      return NodeKind::Offsite;
    case LinkKind::Missing:
      return NodeKind::Missing;
    case LinkKind::Circular:
      return NodeKind::Circular;
    case LinkKind::Ordinary:
      break;
  }
  return SiteFileName::PointsIntoPage(node.Path) ? NodeKind::IntoPage : NodeKind::Ordinary;
}

void ForEachNodeFacts(SiteMap& map, const NameOnDiskLookup& name_on_disk,
                      const std::function<void(const NodeFacts&)>& visit) {
  if (map.Root == nullptr) return;
  // numbers[d] is the Number of the last node met at depth d: the parent of the
  // next node at depth d + 1.
  std::vector<std::int64_t> numbers;
  NodeFacts facts;
  SiteFileName name;
  std::string display_text;  // of an offsite node
  std::int64_t number = 0;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    auto depth = static_cast<std::size_t>(map.Depth);
    if (numbers.size() <= depth) numbers.resize(depth + 1);
    numbers[depth] = number;
    facts.Node = &node;
    facts.Number = number++;
    facts.Parent = depth == 0 ? -1 : numbers[depth - 1];
    facts.Depth = map.Depth;
    facts.Kind = ReportKindOf(node);
    if (node.Offsite) {
      display_text = DisplayText(node);
      facts.DisplayText = display_text;
    } else {
      facts.DisplayText = node.Path.View();
    }
    facts.HasFileName = facts.Kind != NodeKind::Offsite && facts.Kind != NodeKind::IntoPage;
    facts.FileName = std::string_view();
    facts.BaseLength = 0;
    if (facts.HasFileName) {
      name.Assign(map.BaseDir.View(), node.Path.View());
      facts.FileName = name.Text();
      facts.BaseLength = name.Base().size();
    }
    facts.NameOnDisk.clear();
    if (node.FoundIgnoringCase && name_on_disk) facts.NameOnDisk = name_on_disk(map, node);
    visit(facts);
  } while (map.WalkStep());
}

}  // namespace veltrane
