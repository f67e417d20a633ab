/*
 * Adds up the length of the map text on the same tree walk that MapTextWriter uses to write it.
 * The two have to change together, or the count no longer matches the bytes written.
 */
#include "mapfile/map_text_size.h"

#include "mapfile/map_legend.h"
#include "model/kind_marks.h"
#include "model/tree_walk.h"

namespace veltrane {
namespace {

// The node's display text between the marks of its kind.
std::uint64_t LabelSize(const LinkNode& node) {
  const KindMarks marks = MarksOf(KindOf(node));
  std::uint64_t size = marks.Before.size() + marks.After.size();
  ForEachDisplayTextPart(node, [&size](std::string_view part) { size += part.size(); });
  return size;
}

}  // namespace

std::uint64_t MapTextSize(const SiteMap& map, const MapTextStyle& style) {
  const std::uint64_t line_end = style.LineEnd.size();
  std::uint64_t size = kMapLegend.size() + 2 * line_end;
  for (const WalkStop& stop : TreeWalk(map)) {
    const std::uint64_t depth = stop.Depth > 0 ? static_cast<std::uint64_t>(stop.Depth) : 0;
    // At depth 3 in kMapFileStyle, two bars and a connector make 2 * 5 + 5 = 15 bytes before the
    // label.
    if (depth >= 2) size += (depth - 1) * style.Bar.size();
    if (depth >= 1) size += (stop.IsLast ? style.Corner : style.Tee).size();
    size += LabelSize(*stop.Node) + line_end;
  }
  return size;
}

}  // namespace veltrane
