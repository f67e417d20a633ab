#include "mapfile/map_text_writer.h"

#include "mapfile/map_legend.h"

namespace veltrane {
namespace {

// Bars in the precomputed run: indents up to this depth take one copy.
constexpr std::size_t kBarRunLength = 4096;

}  // namespace

MapTextWriter::MapTextWriter(const MapTextStyle& style) : style_(style) {
  bar_run_.reserve(kBarRunLength * style_.Bar.size());
  for (std::size_t i = 0; i < kBarRunLength; ++i) bar_run_.append(style_.Bar);
}

void MapTextWriter::Write(SiteMap& map, OutputBuffer& out) const {
  out.Append(kMapLegend);
  out.Append(style_.LineEnd);
  out.Append(style_.LineEnd);
  map.StartWalk();
  if (map.Root == nullptr) return;
  do {
    WriteLine(*map.Cursor, map.Depth, out);
    if (out.Failed()) break;
  } while (map.WalkStep());
  map.StartWalk();
}

void MapTextWriter::WriteIndent(std::size_t bars, OutputBuffer& out) const {
  const std::size_t piece = style_.Bar.size();
  while (bars > kBarRunLength) {
    out.Append(bar_run_);
    bars -= kBarRunLength;
  }
  out.Append(std::string_view(bar_run_.data(), bars * piece));
}

void MapTextWriter::WriteLine(const LinkNode& node, std::int32_t depth, OutputBuffer& out) const {
  if (depth >= 2) WriteIndent(static_cast<std::size_t>(depth - 1), out);
  if (depth >= 1) out.Append(node.Next != nullptr ? style_.Tee : style_.Corner);
  switch (KindOf(node)) {
    case LinkKind::Offsite:
      out.Append('"');
      out.Append(node.Scheme.View());
      out.Append("://");
      out.Append(node.Host.View());
      out.Append('/');
      out.Append(node.Path.View());
      out.Append('"');
      break;
    case LinkKind::Missing:
      out.Append('#');
      out.Append(node.Path.View());
      out.Append('#');
      break;
    case LinkKind::Circular:
      out.Append('(');
      out.Append(node.Path.View());
      out.Append(')');
      break;
    case LinkKind::Ordinary:
      out.Append(node.Path.View());
      break;
  }
  out.Append(style_.LineEnd);
}

}  // namespace veltrane
