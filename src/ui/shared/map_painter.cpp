/*
 * Turns the part of a map's tree that meets an area into drawing calls. Paint takes the units from
 * the font, shifts the area by the scroll offset into the tree's coordinates and finds the lines
 * that meet it. PaintLine then draws one line in layers: highlight, pieces, name, offsite mark.
 * Positions are 64-bit in the tree's coordinates and are narrowed to int after the origin is
 * subtracted. The text colour is shared state on the surface, so whoever changes it puts it back.
 */
#include "ui/shared/map_painter.h"

#include <algorithm>
#include <string>

#include "mapfile/tree_pieces.h"
#include "model/valid_utf8.h"
#include "report/offsite_links.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

const QColor kPieceColor(0, 0, 0);

// Lines [first, last] whose rows meet [top, bottom_exclusive), 1-based, clamped to `count`.
struct LineRange {
  // The defaults make an empty range, since first lies past last and a loop over it runs no turn.
  std::int64_t first = 1;
  std::int64_t last = 0;
};

LineRange LinesMeeting(std::int64_t top, std::int64_t bottom_exclusive, int line_height,
                       std::int64_t count) {
  LineRange range;
  if (bottom_exclusive <= top || count <= 0) return range;
  range.first = std::max<std::int64_t>(1, std::max<std::int64_t>(0, top) / line_height);
  // Rounds up to the first line that starts at or below the bottom, then steps back one: (100 +
  // 15) / 16 - 1 = 6.
  range.last = std::min(count, (bottom_exclusive + line_height - 1) / line_height - 1);
  return range;
}

bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

const QString& MapPainter::PieceText(Piece piece) {
  // Built on the first call and kept for the run, so the reference returned stays valid.
  static const QString bar = Cp437Text(kBarPiece);
  static const QString tee = Cp437Text(kTeePiece);
  static const QString corner = Cp437Text(kCornerPiece);
  switch (piece) {
    case Piece::Bar:
      return bar;
    case Piece::Tee:
      return tee;
    case Piece::Corner:
      break;
  }
  return corner;
}

std::optional<QColor> MapPainter::KindColor(const LinkNode& node) {
  switch (KindOf(node)) {
    case LinkKind::Missing:
      return QColor(255, 0, 0);
    case LinkKind::Offsite:
      return QColor(0, 0, 255);
    case LinkKind::Circular:
      return QColor(0, 128, 0);
    case LinkKind::Ordinary:
      break;
  }
  return std::nullopt;
}

std::optional<QColor> MapPainter::LineColor(const LinkNode& node) const {
  const OffsiteResult* result = map_.OffsiteUrls.ResultOf(node);
  // The check's result goes before the kind, so a broken address is not drawn in the blue of other
  // offsite links.
  if (result != nullptr && result->Kind == OffsiteKind::Broken) return BrokenColor();
  return KindColor(node);
}

QString MapPainter::OffsiteMark(const OffsiteResult* result) {
  if (result == nullptr) return QString();
  switch (result->Kind) {
    case OffsiteKind::Ok:
      break;
    case OffsiteKind::Broken:
      return NameText(" [broken: " + OffsiteStatusText(*result) + "]");
    case OffsiteKind::Redirected:
      return result->Permanent ? QStringLiteral(" [redirected, permanent]")
                               : QStringLiteral(" [redirected]");
    case OffsiteKind::Unchecked:
      return NameText(" [unchecked: " + result->Reason + "]");
  }
  return QString();
}

QString MapPainter::ShownName(const LinkNode& node) {
  std::string text = DisplayText(node);
  if (text.size() > kMaxNameBytes) {
    // Validity is asked before the cut, because the cut itself can make a valid name invalid. A
    // name that was not UTF-8 keeps its 255 bytes.
    const bool utf8 = IsValidUtf8(text);
    text.resize(kMaxNameBytes);
    if (utf8) {
      // Drop a character the cut broke, so that the name still reads as UTF-8.
      std::size_t start = text.size();
      while (start > 0 && ContinuesCharacter(text[start - 1])) --start;
      // start - 1 is now the lead byte of the last character. If a two-byte character has its lead
      // as byte 255, the tail is that lone lead, which is invalid, and the name ends at 254 bytes.
      // A character that is whole stays.
      if (start > 0 && !IsValidUtf8(std::string_view(text).substr(start - 1)))
        text.resize(start - 1);
    }
  }
  return NameText(text);
}

void MapPainter::Paint(DrawingSurface& surface, const QFont& font, const QRect& area,
                       Origin origin) {
  const QFont previous_font = surface.SelectFont(font);
  surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  const TextMetrics metrics = surface.GetTextMetrics();
  // At least 1, because both units are divisors later on.
  unit_across_ = std::max(1, metrics.AverageCharWidth);
  unit_down_ = std::max(1, metrics.Height);
  const QColor previous_color = surface.SetTextColor(kPieceColor);

  // The smaller of the index's lines and the map's LinkCount; a negative count draws nothing.
  const std::int64_t drawable = std::min<std::int64_t>(lines_.Count(), std::max(0, map_.LinkCount));
  const std::int64_t top = origin.Y + area.top();
  const std::int64_t left = origin.X + area.left();
  const LineRange range = LinesMeeting(top, top + area.height(), unit_down_, drawable);
  if (area.width() > 0) {
    for (std::int64_t line = range.first; line <= range.last; ++line)
      PaintLine(surface, line, left, left + area.width(), origin);
  }

  surface.SetTextColor(previous_color);
  surface.SelectFont(previous_font);
}

void MapPainter::PaintLine(DrawingSurface& surface, std::int64_t line, std::int64_t left,
                           std::int64_t right_exclusive, Origin origin) {
  const std::int64_t step = static_cast<std::int64_t>(kPieceColumns) * unit_across_;
  const int y = static_cast<int>(line * unit_down_ - origin.Y);
  const int depth = lines_.Depth(line);
  const std::int64_t name_x = kLeftEdge + depth * step;
  // The highlight is filled first, so that the pieces and the name land on top of it. It is
  // clipped to the painted area on both sides.
  if (line == marked_line_) {
    const int name_width = surface.GetTextExtent(ShownName(lines_.Node(line))).width();
    const std::int64_t right = std::min(name_x + name_width, right_exclusive);
    const std::int64_t from = std::max<std::int64_t>(kLeftEdge, left);
    if (from < right)
      surface.FillRect(
          QRect(static_cast<int>(from - origin.X), y, static_cast<int>(right - from), unit_down_),
          MarkColor());
  }

  // Pieces k = 0 .. depth-1 stand at kLeftEdge + k*step and are `step` wide.
  if (depth > 0 && right_exclusive > kLeftEdge) {
    // Skips the pieces wholly left of the area, and end stops at the first one past its right
    // side. With a step of 40 and an area from 100 to 200, first is 90 / 40 = 2 and end is (190 +
    // 39) / 40 = 5, or the depth if that is less.
    const std::int64_t first = left > kLeftEdge ? (left - kLeftEdge) / step : 0;
    const std::int64_t end =
        std::min<std::int64_t>(depth, (right_exclusive - kLeftEdge + step - 1) / step);
    for (std::int64_t k = first; k < end; ++k) {
      // The innermost piece joins the node to its parent; the ones before it are bars.
      const bool connector = k == depth - 1;
      const Piece piece = !connector            ? Piece::Bar
                          : lines_.IsLast(line) ? Piece::Corner
                                                : Piece::Tee;
      surface.TextOut(static_cast<int>(kLeftEdge + k * step - origin.X), y, PieceText(piece));
    }
  }

  if (name_x >= right_exclusive) return;
  const LinkNode& node = lines_.Node(line);
  const QString name = ShownName(node);
  if (name_x + surface.GetTextExtent(name).width() <= left) return;
  const std::optional<QColor> color = LineColor(node);
  // SetTextColor returns the colour it replaces. It is put back after the mark, so the mark shares
  // the name's colour and the next line's pieces are black again.
  const QColor remembered = color ? surface.SetTextColor(*color) : QColor();
  const int x = static_cast<int>(name_x - origin.X);
  surface.TextOut(x, y, name);
  if (node.Offsite && map_.OffsiteUrls.Checked) PaintOffsiteMark(surface, node, name, x, y);
  if (color) surface.SetTextColor(remembered);
}

void MapPainter::PaintOffsiteMark(DrawingSurface& surface, const LinkNode& node,
                                  const QString& name, int x, int y) {
  const OffsiteResult* result = map_.OffsiteUrls.ResultOf(node);
  const QString mark = OffsiteMark(result);
  if (mark.isEmpty()) return;
  const int name_width = surface.GetTextExtent(name).width();
  surface.TextOut(x + name_width, y, mark);
  // A null result gave an empty mark and has returned above, so result can be read here.
  if (result->Kind != OffsiteKind::Broken) return;
  // A dashed underline below the name's baseline, three pixels on and two off (in
  // proportion on larger fonts).
  const TextMetrics metrics = surface.GetTextMetrics();
  // Whole pixels, never below 1: a height of 16 gives dashes of 3 and gaps of 2, a height of 28
  // dashes of 6 and gaps of 4.
  const int thickness = std::max(1, metrics.Height / 14);
  const int dash = 3 * thickness;
  const int gap = 2 * thickness;
  const int under = y + metrics.Ascent + std::max(1, metrics.Descent / 2);
  // The last dash is cut at the name's end: a width of 12 gives dashes at 0, 5 and 10, the last 2
  // wide.
  for (int from = 0; from < name_width; from += dash + gap)
    surface.FillRect(QRect(x + from, under, std::min(dash, name_width - from), thickness),
                     surface.TextColor());
}

}  // namespace veltrane
