#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

#include "model/link_node.h"
#include "model/site_map.h"
#include "platform/drawing_surface.h"
#include "ui/shared/map_line_index.h"

namespace veltrane {

// Draws a map's tree, one line per node in the order of the walk: line n at
// y = n times the line height (line 0 stays empty), the root at x 10, then per
// level a piece five columns wide (a bar on each outer level, a tee before a node
// with a next sibling, a corner before a last child) in black, then the node's
// name in the colour of its kind (and, for a checked offsite address, its mark).
// Only the lines, pieces and names that meet the
// painted area are drawn, so a paint costs the same however large or deep the map.
class MapPainter {
 public:
  static constexpr int kLeftEdge = 10;
  static constexpr int kPieceColumns = 5;
  // A name is cut to this many bytes before it is shown.
  static constexpr std::size_t kMaxNameBytes = 255;

  enum class Piece { Bar, Tee, Corner };

  // The point of the tree that lands at the surface's (0, 0): the scroll offset
  // in pixels. Wide enough for any map, so no coordinate limit applies.
  struct Origin {
    std::int64_t X = 0;
    std::int64_t Y = 0;
  };

  // `lines` must be the index of `map`; both must outlive the painter.
  MapPainter(const SiteMap& map, const MapLineIndex& lines) : map_(map), lines_(lines) {}

  // Paints what meets `area` (in the surface's coordinates) in `font`, transparent,
  // with the tree shifted by `origin`, taking the units from the font's metrics
  // (column = average character width, line = height). Restores the surface's
  // font and text colour; the map is only read. An empty area or an empty map
  // draws nothing.
  void Paint(DrawingSurface& surface, const QFont& font, const QRect& area, Origin origin);
  // The same, unscrolled: the surface's coordinates are the tree's.
  void Paint(DrawingSurface& surface, const QFont& font, const QRect& area) {
    Paint(surface, font, area, Origin{0, 0});
  }

  // The line drawn marked, on a highlight from the left edge to the end of its
  // name; 0 for none.
  void SetMarkedLine(std::int64_t line) { marked_line_ = line; }
  std::int64_t MarkedLine() const { return marked_line_; }
  // The colour of the highlight behind the marked line.
  static QColor MarkColor() { return QColor(255, 255, 0); }

  // The units of the last paint (1 before the first).
  int UnitAcross() const { return unit_across_; }
  int UnitDown() const { return unit_down_; }

  // The five characters of a piece, as the box characters of code page 437
  // bytes B3, C3, C0 and C4 stand for.
  static const QString& PieceText(Piece piece);
  // The colour a node's name is drawn in: red when missing, blue when offsite,
  // green when circular; none for an ordinary link (it keeps the current colour).
  static std::optional<QColor> KindColor(const LinkNode& node);
  // The colour of a broken offsite link: purple, told from the red, green and blue
  // of the other kinds also by people who do not see red and green apart; its name
  // is underlined with dashes too, and followed by its mark.
  static QColor BrokenColor() { return QColor(128, 0, 128); }
  // The colour a node's name is drawn in, its offsite address's check considered:
  // BrokenColor for a broken one, else KindColor.
  std::optional<QColor> LineColor(const LinkNode& node) const;
  // The mark drawn after the name of an offsite link whose address was checked:
  // " [broken: 404]" (the status, else the reason), " [redirected]" (" [redirected,
  // permanent]" through a 301 or 308), " [unchecked: timeout]"; empty for an ok
  // address and for every other line.
  static QString OffsiteMark(const OffsiteResult* result);
  // The mark of `node` in `map`.
  static QString OffsiteMark(const SiteMap& map, const LinkNode& node) {
    return OffsiteMark(map.OffsiteUrls.ResultOf(node));
  }

  // The node's DisplayText cut to 255 bytes (never inside a UTF-8 character of a
  // name that is valid UTF-8), as it is shown.
  static QString ShownName(const LinkNode& node);

 private:
  // `left` and `right_exclusive` bound the area in the tree's coordinates.
  void PaintLine(DrawingSurface& surface, std::int64_t line, std::int64_t left,
                 std::int64_t right_exclusive, Origin origin);

  // The mark after an offsite name drawn at (x, y), and a broken one's underline.
  void PaintOffsiteMark(DrawingSurface& surface, const LinkNode& node, const QString& name, int x,
                        int y);

  const SiteMap& map_;
  const MapLineIndex& lines_;
  int unit_across_ = 1;
  int unit_down_ = 1;
  std::int64_t marked_line_ = 0;
};

}  // namespace veltrane
