/*
 * Draws a link tree in a scroll area whose scroll bars count columns and lines, not pixels.
 * SetUnits ties the two together: it stores the pixel size of one unit and derives ranges and page
 * steps from it, and painting, scrolling and hit testing all convert with those sizes. Line
 * numbers start at 1 and line n is drawn in row n, so row 0 holds no line and 0 can stand for
 * "none". Mouse and keyboard input either moves the scroll bars, changes the mark or opens a line.
 */
#include "ui/map_window/map_view.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "platform/painter_surface.h"
#include "ui/map_window/line_opener.h"
#include "ui/map_window/map_line_width.h"

namespace veltrane {
namespace {

constexpr int kViewX = 1;
constexpr int kViewY = 20;

// -1, 0 or 1: which way `value` lies outside [0, size).
int Outside(int value, int size) {
  if (value < 0) return -1;
  if (value >= size) return 1;
  return 0;
}

}  // namespace

// Members are built in the order the header declares them, and that order matters: the width is
// measured from `lines_`, and the painter takes it too, so the index must come first. The marks of
// offsite addresses widen lines only when the map's addresses were checked.
MapView::MapView(Window* parent, const QString& title, const SiteMap& map)
    : QAbstractScrollArea(parent != nullptr ? parent->Widget() : nullptr),
      Window(this, parent),
      map_(map),
      lines_(map),
      widest_line_columns_(
          WidestLineColumns(lines_, map.OffsiteUrls.Checked ? &map.OffsiteUrls : nullptr)),
      painter_(map, lines_) {
  setWindowTitle(title);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // The window colour also while a crawl or a print job disables the window.
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Disabled, QPalette::Base,
                   palette.color(QPalette::Active, QPalette::Base));
  viewport()->setPalette(palette);
  auto_scroll_.setInterval(kAutoScrollInterval);
  connect(&auto_scroll_, &QTimer::timeout, this, [this] { AutoScrollStep(); });
  // A virtual call from a constructor runs this class's own InitFont, not an override in a derived
  // class. The font must be set before it is measured below.
  InitFont();
  const QFontMetrics metrics(font_);
  SetUnits(metrics.averageCharWidth(), metrics.height());
  if (parentWidget() != nullptr) FitToParent();
}

MapView::~MapView() = default;

void MapView::InitFont() {
  font_ = QFont("DejaVu Sans Mono");
  font_.setStyleHint(QFont::TypeWriter);
  font_.setFixedPitch(true);
  font_.setPixelSize(kFontPixelSize);
}

void MapView::SetupWindow() { FitToParent(); }

void MapView::FitToParent() {
  const QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  const QRect client = parent->rect();
  setGeometry(kViewX, kViewY, client.width(), std::max(0, client.height() - kViewY));
}

QPoint MapView::ScrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void MapView::ScrollTo(QPoint position) {
  horizontalScrollBar()->setValue(position.x());
  verticalScrollBar()->setValue(position.y());
}

void MapView::MarkLine(std::int64_t line) {
  // A line outside the index counts as 0, which takes the mark away.
  if (line < 0 || line > lines_.Count()) line = 0;
  if (line == painter_.MarkedLine()) return;
  painter_.SetMarkedLine(line);
  if (line != 0) ScrollLineIntoView(line);
  viewport()->update();
}

void MapView::ScrollLineIntoView(std::int64_t line) {
  QScrollBar* v = verticalScrollBar();
  const int lines_shown = std::max(1, viewport()->height() / unit_down_);
  if (line < v->value() || line >= v->value() + lines_shown)
    v->setValue(static_cast<int>(std::max<std::int64_t>(0, line - lines_shown / 2)));
  // The name's first column, and as much of it as fits.
  QScrollBar* h = horizontalScrollBar();
  const int columns_shown = std::max(1, viewport()->width() / unit_across_);
  const std::int64_t name_column =
      (MapPainter::kLeftEdge +
       static_cast<std::int64_t>(lines_.Depth(line)) * MapPainter::kPieceColumns * unit_across_) /
      unit_across_;
  // A name starting in the last whole column counts as hidden, since only one character of it
  // would show. Scrolling stops one level's width before the name, so the branch leading to it
  // stays in view.
  if (name_column < h->value() || name_column >= h->value() + columns_shown - 1)
    h->setValue(
        static_cast<int>(std::max<std::int64_t>(0, name_column - MapPainter::kPieceColumns)));
}

void MapView::SetUnits(int across, int down) {
  // Both units are divisors elsewhere, so they are never allowed below 1.
  unit_across_ = std::max(1, across);
  unit_down_ = std::max(1, down);
  const QSize area = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, ColumnRange(area.width()));
  // The maximum is the last line's own number, so that line can be scrolled up to the top of the
  // view.
  v->setRange(0, std::max(0, map_.LinkCount));
  h->setSingleStep(1);
  v->setSingleStep(1);
  h->setPageStep(std::max(1, area.width() / unit_across_ - 1));
  // A page is one line less than the view shows, which keeps one line in sight as a guide: 480
  // pixels at 16 a line show 30 lines and page by 29.
  v->setPageStep(std::max(1, area.height() / unit_down_ - 1));
}

int MapView::ColumnRange(int viewport_width) const {
  // Enough columns that the widest line, which starts at the left edge, ends
  // inside the viewport, and no more: scrolled fully right, the view shows the
  // end of the widest line at its right edge, or, where every line fits, does not
  // scroll at all.
  const std::int64_t line_end = MapPainter::kLeftEdge + widest_line_columns_ * unit_across_;
  const std::int64_t beyond = line_end - viewport_width;
  // Rounds up so that the last part of a column is reached too: 308 pixels beyond the edge at 8 a
  // column give (308 + 7) / 8 = 39 columns, or 312 pixels.
  const std::int64_t columns = beyond > 0 ? (beyond + unit_across_ - 1) / unit_across_ : 0;
  return static_cast<int>(std::min<std::int64_t>(columns, INT_MAX));
}

void MapView::Paint(DrawingSurface& surface, const QRect& area) {
  const QFont previous = surface.SelectFont(font_);
  const TextMetrics metrics = surface.GetTextMetrics();
  surface.SelectFont(previous);
  // The comparison uses the same lower limit of 1 as SetUnits; otherwise a metric of 0 would set
  // the units again at every paint.
  if (std::max(1, metrics.AverageCharWidth) != unit_across_ ||
      std::max(1, metrics.Height) != unit_down_)
    SetUnits(metrics.AverageCharWidth, metrics.Height);
  // Read only after the units are settled, because new ranges can move the scroll position.
  const QPoint position = ScrollPosition();
  const MapPainter::Origin origin{static_cast<std::int64_t>(position.x()) * unit_across_,
                                  static_cast<std::int64_t>(position.y()) * unit_down_};
  painter_.Paint(surface, font_, area, origin);
}

void MapView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  PainterSurface surface(painter);
  Paint(surface, event->rect());
}

void MapView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The units stay as they are, but the ranges and page steps depend on the viewport's size.
  SetUnits(unit_across_, unit_down_);
}

void MapView::scrollContentsBy(int dx, int dy) {
  // Qt passes the change in scroll bar units, so it is scaled to pixels here.
  viewport()->scroll(dx * unit_across_, dy * unit_down_);
}

void MapView::mousePressEvent(QMouseEvent* event) {
  ClearMark();
  if (event->button() == Qt::LeftButton) {
    left_button_held_ = true;
    mouse_ = event->position().toPoint();
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (left_button_held_) {
    mouse_ = event->position().toPoint();
    const bool outside = !viewport()->rect().contains(mouse_);
    // The first step comes at once and the timer makes the rest. While it runs, further moves
    // outside only update `mouse_`, so shaking the mouse does not speed up the scrolling.
    if (outside && !auto_scroll_.isActive()) {
      AutoScrollStep();
      auto_scroll_.start();
    } else if (!outside) {
      auto_scroll_.stop();
    }
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    left_button_held_ = false;
    auto_scroll_.stop();
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends the second press of a double-click as this event instead of a press, so the work of a
  // press is done here: the mark goes and the held button is noted.
  mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const std::int64_t line = LineAt(event->position().toPoint().y());
  if (line > 0) OpenLine(map_, lines_.Node(line), index_files_);
}

std::int64_t MapView::LineAt(int y) const {
  if (y < 0) return 0;
  // At position 25 with 16 pixels a line, y = 40 gives (400 + 40) / 16 = 27. A row past the last
  // drawn line gives 0.
  const std::int64_t line =
      (static_cast<std::int64_t>(ScrollPosition().y()) * unit_down_ + y) / unit_down_;
  const std::int64_t drawn = std::min<std::int64_t>(lines_.Count(), std::max(0, map_.LinkCount));
  return line <= drawn ? line : 0;
}

void MapView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Without a marked line, Enter falls through to the scroll area like other keys.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && MarkedLine() != 0) {
    OpenLine(map_, lines_.Node(MarkedLine()), index_files_);
    event->accept();
    return;
  }
  if (key != Qt::Key_Home && key != Qt::Key_End) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  QScrollBar* bar =
      event->modifiers() & Qt::ControlModifier ? verticalScrollBar() : horizontalScrollBar();
  bar->setValue(key == Qt::Key_Home ? bar->minimum() : bar->maximum());
  event->accept();
}

void MapView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ShiftModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // The turn of the wheel, put across and without the Shift, which would
  // otherwise make it a page at a time.
  const QPoint angle(event->angleDelta().y(), event->angleDelta().x());
  const QPoint pixels(event->pixelDelta().y(), event->pixelDelta().x());
  QWheelEvent across(event->position(), event->globalPosition(), pixels, angle, event->buttons(),
                     event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                     event->source());
  QAbstractScrollArea::wheelEvent(&across);
  // The copy was handled in place of the real event, so its answer is carried back; Qt uses it to
  // decide whether a parent gets the wheel.
  event->setAccepted(across.isAccepted());
}

void MapView::AutoScrollStep() {
  const QSize area = viewport()->size();
  const int dx = Outside(mouse_.x(), area.width());
  const int dy = Outside(mouse_.y(), area.height());
  // Each axis moves by one unit at most, and not at all where the mouse is within the view's
  // extent. The scroll bars stop at their own limits.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

}  // namespace veltrane
