#include "mapfile/map_text_size.h"

#include "mapfile/map_legend.h"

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

std::uint64_t MapTextSize(SiteMap& map, const MapTextStyle& style) {
  const std::uint64_t line_end = style.LineEnd.size();
  std::uint64_t size = kMapLegend.size() + 2 * line_end;
  map.StartWalk();
  if (map.Root == nullptr) return size;
  do {
    const std::uint64_t depth = map.Depth > 0 ? static_cast<std::uint64_t>(map.Depth) : 0;
    if (depth >= 2) size += (depth - 1) * style.Bar.size();
    if (depth >= 1) size += (map.Cursor->Next != nullptr ? style.Tee : style.Corner).size();
    size += LabelSize(*map.Cursor) + line_end;
  } while (map.WalkStep());
  map.StartWalk();
  return size;
}

}  // namespace veltrane
