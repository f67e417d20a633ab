#include "mapfile/map_text_size.h"

#include "mapfile/map_legend.h"
#include "model/tree_walk.h"

namespace veltrane {
namespace {

std::uint64_t LabelSize(const LinkNode& node) {
  const std::uint64_t path = node.Path.View().size();
  switch (KindOf(node)) {
    case LinkKind::Offsite:  // "scheme://host/path" between double quotes
      return node.Scheme.View().size() + node.Host.View().size() + path + 6;
    case LinkKind::Missing:
    case LinkKind::Circular:
      return path + 2;
    case LinkKind::Ordinary:
      break;
  }
  return path;
}

}  // namespace

std::uint64_t MapTextSize(const SiteMap& map, const MapTextStyle& style) {
  const std::uint64_t line_end = style.LineEnd.size();
  std::uint64_t size = kMapLegend.size() + 2 * line_end;
  for (const WalkStop& stop : TreeWalk(map)) {
    const std::uint64_t depth = stop.Depth > 0 ? static_cast<std::uint64_t>(stop.Depth) : 0;
    if (depth >= 2) size += (depth - 1) * style.Bar.size();
    if (depth >= 1) size += (stop.IsLast ? style.Corner : style.Tee).size();
    size += LabelSize(*stop.Node) + line_end;
  }
  return size;
}

}  // namespace veltrane
