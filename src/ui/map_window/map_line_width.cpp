#include "ui/map_window/map_line_width.h"

#include <algorithm>
#include <string_view>

#include "model/valid_utf8.h"
#include "ui/shared/map_painter.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

constexpr std::int64_t kMaxName = static_cast<std::int64_t>(MapPainter::kMaxNameBytes);

// Characters of `text`: a surrogate pair is one character.
std::int64_t Characters(const QString& text) {
  std::int64_t count = 0;
  for (const QChar c : text)
    if (!c.isLowSurrogate()) ++count;
  return count;
}

// Characters of the name of `node` as it is shown: a path that needs no cut is
// counted from its bytes (one character per byte, or per UTF-8 sequence when it
// is valid UTF-8); other names as the view shows them.
std::int64_t NameCharacters(const LinkNode& node) {
  const std::string_view path = node.Path.View();
  if (KindOf(node) == LinkKind::Offsite || static_cast<std::int64_t>(path.size()) > kMaxName)
    return Characters(MapPainter::ShownName(node));
  if (!IsValidUtf8(path)) return static_cast<std::int64_t>(path.size());
  return std::count_if(path.begin(), path.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// At least as many characters as the shown name of `node` has, from the sizes
// of its texts alone.
std::int64_t NameBound(const LinkNode& node) {
  const std::size_t path = node.Path.View().size();
  const std::size_t bytes = KindOf(node) == LinkKind::Offsite
                                ? node.Scheme.View().size() + node.Host.View().size() + path + 4
                                : path;
  return std::min(static_cast<std::int64_t>(bytes), kMaxName);
}

}  // namespace

std::int64_t WidestLineColumns(const MapLineIndex& lines, const OffsiteAddresses* checked) {
  std::int64_t widest = 0;
  for (std::int64_t line = 1; line <= lines.Count(); ++line) {
    std::int64_t pieces = static_cast<std::int64_t>(MapPainter::kPieceColumns) * lines.Depth(line);
    // The mark after a checked offsite name counts as part of its line.
    if (checked != nullptr && lines.Node(line).Offsite)
      pieces += Characters(MapPainter::OffsiteMark(checked->ResultOf(lines.Node(line))));
    // A name is looked at only where it could make the line the widest.
    if (pieces + kMaxName <= widest) continue;
    const LinkNode& node = lines.Node(line);
    if (pieces + NameBound(node) <= widest) continue;
    widest = std::max(widest, pieces + NameCharacters(node));
  }
  return widest;
}

}  // namespace veltrane
