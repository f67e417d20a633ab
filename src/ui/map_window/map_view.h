#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QTimer>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "platform/window.h"
#include "ui/shared/map_line_index.h"
#include "ui/shared/map_painter.h"

namespace veltrane {

// The scrolling view of a map's link tree, a child window of its map window:
// LinkCount lines down and, across, just far enough that the end of the widest
// line shows at the right edge (not at all where every line fits); one scroll unit per
// column and line, the units taken from the font's metrics. It only displays: the
// map is not owned and must outlive the view, and the view changes nothing in it.
// Its line index is built once, at construction, so the map must not change while
// the view exists.
class MapView : public QAbstractScrollArea, public Window {
  Q_OBJECT
 public:
  // Pixel size of the tree's font: a fixed-pitch face with box-drawing characters.
  static constexpr int kFontPixelSize = 13;
  // How often the view scrolls while the mouse is held outside it, in milliseconds.
  static constexpr int kAutoScrollInterval = 50;

  MapView(Window* parent, const QString& title, const SiteMap& map);
  ~MapView() override;

  // Places the view as FitToParent does.
  void SetupWindow() override;

  // Moves the view to x 1, y 20 of its parent, as wide as the parent's client area
  // and 20 pixels less high (never less than 0), without painting at once.
  void FitToParent();

  // Chooses the font the tree is drawn in: DejaVu Sans Mono, or the closest
  // fixed-pitch face the machine has.
  virtual void InitFont();

  const QFont& Font() const { return font_; }
  const SiteMap& Map() const { return map_; }
  int UnitAcross() const { return unit_across_; }
  int UnitDown() const { return unit_down_; }
  // Paints what meets `area` of the viewport on `surface`, scrolled to the scroll
  // position: the scroller's units are first taken from the metrics of the font
  // on that surface. The map is only read.
  void Paint(DrawingSurface& surface, const QRect& area);

  // The map's lines in the order of its walk, as the view draws them.
  const MapLineIndex& Lines() const { return lines_; }
  // The line marked by the last search (0 for none). Marking a line scrolls it
  // into view, down and across so that its name shows, and draws it on a
  // highlight; a click in the view or the next search takes the mark away.
  std::int64_t MarkedLine() const { return painter_.MarkedLine(); }
  void MarkLine(std::int64_t line);
  void ClearMark() { MarkLine(0); }

  // The pages that stood for a directory in the crawl that made the map: a line
  // of a directory opens the one the crawl read (see LineTarget). None at first.
  void SetIndexFiles(std::vector<std::string> index_files) {
    index_files_ = std::move(index_files);
  }
  const std::vector<std::string>& IndexFiles() const { return index_files_; }

  // The scroll position in units (columns, lines).
  QPoint ScrollPosition() const;
  // Scrolls to `position` in units, kept within the ranges.
  void ScrollTo(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A double-click with the left button opens the line under the mouse (OpenLine).
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Home and End: the first and last column; with Ctrl, the top and bottom of
  // the map. Enter opens the marked line (OpenLine). The other keys scroll as
  // the scroll area does.
  void keyPressEvent(QKeyEvent* event) override;
  // The wheel scrolls down; with Shift, across, as many columns as it would lines.
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The one place that sets the units, the ranges and the line and page steps.
  void SetUnits(int across, int down);
  // The horizontal range for a viewport `viewport_width` pixels wide.
  int ColumnRange(int viewport_width) const;
  // Scrolls so that `line`'s name shows, when it does not already.
  void ScrollLineIntoView(std::int64_t line);
  // The line drawn at `y` in the viewport; 0 where none is.
  std::int64_t LineAt(int y) const;
  // One step towards the mouse while it is held outside the view.
  void AutoScrollStep();

  const SiteMap& map_;
  MapLineIndex lines_;
  // Measured once, with the line index.
  std::int64_t widest_line_columns_;
  MapPainter painter_;
  QFont font_;
  int unit_across_ = 1;
  int unit_down_ = 1;
  bool left_button_held_ = false;
  QPoint mouse_;  // last mouse position while the button is held, viewport coordinates
  QTimer auto_scroll_;
  std::vector<std::string> index_files_;
};

}  // namespace veltrane
