/*
 * Streams the map text line by line into an OutputBuffer during one walk of the tree. The
 * constructor fills the run of bars once, and Write then sends the legend and passes each node to
 * WriteLine, which calls WriteIndent from depth 2 on.
 */
#include "mapfile/map_text_writer.h"

#include "mapfile/map_legend.h"
#include "model/kind_marks.h"
#include "model/tree_walk.h"

namespace veltrane {
namespace {

// Bars in the precomputed run: indents up to this depth take one copy.
constexpr std::size_t kBarRunLength = 4096;

}  // namespace

MapTextWriter::MapTextWriter(const MapTextStyle& style) : style_(style) {
  bar_run_.reserve(kBarRunLength * style_.Bar.size());
  for (std::size_t i = 0; i < kBarRunLength; ++i) bar_run_.append(style_.Bar);
}

void MapTextWriter::Write(const SiteMap& map, OutputBuffer& out) const {
  out.Append(kMapLegend);
  out.Append(style_.LineEnd);
  out.Append(style_.LineEnd);
  for (const WalkStop& stop : TreeWalk(map)) {
    WriteLine(*stop.Node, stop.Depth, stop.IsLast, out);
    // The buffer drops what is appended after a failure, so going on would walk the rest of the
    // tree for nothing.
    if (out.Failed()) break;
  }
}

void MapTextWriter::WriteIndent(std::size_t bars, OutputBuffer& out) const {
  const std::size_t piece = style_.Bar.size();
  // 5000 bars, for example, go out as one full run of 4096 and a last piece of 904.
  while (bars > kBarRunLength) {
    out.Append(bar_run_);
    bars -= kBarRunLength;
  }
  out.Append(std::string_view(bar_run_.data(), bars * piece));
}

void MapTextWriter::WriteLine(const LinkNode& node, std::int32_t depth, bool is_last,
                              OutputBuffer& out) const {
  if (depth >= 2) WriteIndent(static_cast<std::size_t>(depth - 1), out);
  if (depth >= 1) out.Append(is_last ? style_.Corner : style_.Tee);
  const KindMarks marks = MarksOf(KindOf(node));
  out.Append(marks.Before);
  ForEachDisplayTextPart(node, [&out](std::string_view part) { out.Append(part); });
  out.Append(marks.After);
  out.Append(style_.LineEnd);
}

}  // namespace veltrane
