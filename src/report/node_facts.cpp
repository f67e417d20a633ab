#include "report/node_facts.h"

#include <vector>

#include "crawl/site_file_name.h"
#include "model/tree_walk.h"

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
    case NodeKind::Excluded:
      return "excluded";
  }
  return "ordinary";
}

namespace {

// The kind of `node`, with `into_page` telling whether its Path points into a page.
NodeKind KindGiven(const LinkNode& node, bool into_page) {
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
  return into_page ? NodeKind::IntoPage : NodeKind::Ordinary;
}

}  // namespace

NodeKind ReportKindOf(const LinkNode& node) {
  return KindGiven(node, SiteFileName::PointsIntoPage(node.Path.View()));
}

void ForEachNodeFacts(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                      const std::function<void(const NodeFacts&)>& visit) {
  // numbers[d] is the Number of the last node met at depth d: the parent of the
  // next node at depth d + 1.
  std::vector<std::int64_t> numbers;
  NodeFacts facts;
  SiteFileName name;
  std::string display_text;  // of an offsite node
  std::int64_t number = 0;
  for (const WalkStop& stop : TreeWalk(map)) {
    const LinkNode& node = *stop.Node;
    auto depth = static_cast<std::size_t>(stop.Depth);
    if (numbers.size() <= depth) numbers.resize(depth + 1);
    numbers[depth] = number;
    facts.Node = &node;
    facts.Number = number++;
    facts.Parent = depth == 0 ? -1 : numbers[depth - 1];
    facts.Depth = stop.Depth;
    // Forming the name tells whether it points into a page, as ReportKindOf does.
    if (!node.Offsite) name.Assign(map.FileBaseDir(), node.Path.View());
    const bool into_page = !node.Offsite && name.IntoPage();
    facts.Kind = map.IsExcluded(node) ? NodeKind::Excluded : KindGiven(node, into_page);
    if (node.Offsite) {
      display_text = DisplayText(node);
      facts.DisplayText = display_text;
    } else {
      facts.DisplayText = node.Path.View();
    }
    facts.HasFileName = !node.Offsite && !into_page;
    facts.FileName = std::string_view();
    facts.BaseLength = 0;
    if (facts.HasFileName) {
      facts.FileName = name.Text();
      facts.BaseLength = name.Base().size();
    }
    facts.NameOnDisk.clear();
    if (node.FoundIgnoringCase && name_on_disk) facts.NameOnDisk = name_on_disk(map, node);
    visit(facts);
  }
}

}  // namespace veltrane
