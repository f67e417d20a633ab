/*
 * Implements the drawing surface on a borrowed QPainter, which must outlive it. Font, clipping and
 * device are read from the painter at each call, while the text colour, background mode and pen
 * position are kept here. MoveTo and LineTo share the pen position, and the Set and Select methods
 * return the previous value so that a caller can restore it. Text is measured with the metrics of
 * the painter's device, so sizes agree with what is drawn there.
 */
#include "platform/painter_surface.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

#include "platform/qt_text_metrics.h"
#include "platform/screen_resolution.h"

namespace veltrane {

PainterSurface::PainterSurface(QPainter& painter) : painter_(painter) {
  painter_.setBackground(Qt::white);
  painter_.setBackgroundMode(Qt::TransparentMode);  // TextOut fills behind text itself
}

void PainterSurface::TextOut(int x, int y, const QString& text) {
  const QFontMetrics metrics(painter_.font(), painter_.device());
  if (mode_ == BackgroundMode::Opaque)
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                      painter_.background());
  painter_.setPen(color_);
  // drawText takes the baseline, so the ascent is added to make y the top of the text.
  painter_.drawText(x, y + metrics.ascent(), text);
}

void PainterSurface::FillRect(const QRect& rect, const QColor& color) {
  painter_.fillRect(rect, color);
}

void PainterSurface::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void PainterSurface::LineTo(int x, int y) {
  // The end point is left out: step back one pixel along the longer axis.
  const int dx = x - pen_x_, dy = y - pen_y_;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps > 0) {
    // From (0, 0) to (10, 4) there are 10 steps, so the line is drawn to (9, 3), as 4 * 9 / 10
    // rounds down to 3. A line of one step draws just its starting pixel.
    const int end_x = pen_x_ + dx * (steps - 1) / steps;
    const int end_y = pen_y_ + dy * (steps - 1) / steps;
    // Width 0 makes a cosmetic pen, one pixel wide under any painter transform.
    painter_.setPen(QPen(Qt::black, 0));
    painter_.drawLine(pen_x_, pen_y_, end_x, end_y);
  }
  // The pen moves to the full end point, not the shortened one, so the next LineTo draws the pixel
  // left out here and joined lines have no gap.
  pen_x_ = x;
  pen_y_ = y;
}

QColor PainterSurface::SetTextColor(const QColor& color) {
  const QColor previous = color_;
  color_ = color;
  return previous;
}

DrawingSurface::BackgroundMode PainterSurface::SetBackgroundMode(BackgroundMode mode) {
  const BackgroundMode previous = mode_;
  mode_ = mode;
  return previous;
}

QFont PainterSurface::SelectFont(const QFont& font) {
  const QFont previous = painter_.font();
  painter_.setFont(font);
  return previous;
}

QFont PainterSurface::CurrentFont() const { return painter_.font(); }

TextMetrics PainterSurface::GetTextMetrics() const {
  return TextMetricsOf(QFontMetrics(painter_.font(), painter_.device()));
}

QSize PainterSurface::GetTextExtent(const QString& text) const {
  return TextExtentOf(QFontMetrics(painter_.font(), painter_.device()), text);
}

void PainterSurface::CopyBitmap(const Bitmap& source, int x, int y, int width, int height) {
  if (source.IsNull()) return;
  // The size is cut to the source and never scaled: asking for 100 by 100 of a 60 by 80 bitmap
  // copies 60 by 80.
  const QRect part(0, 0, std::min(width, source.Width()), std::min(height, source.Height()));
  if (part.isEmpty()) return;
  painter_.drawImage(QPoint(x, y), source.Image, part);
}

int PainterSurface::PixelsPerInch() const {
  const QPaintDevice* device = painter_.device();
  return device != nullptr ? device->logicalDpiY() : ScreenPixelsPerInch();
}

QRect PainterSurface::ClipBox() const {
  // The clip bounds are rounded outwards to whole pixels; without clipping the box is the whole
  // device.
  if (painter_.hasClipping()) return painter_.clipBoundingRect().toAlignedRect();
  return painter_.device() != nullptr
             ? QRect(0, 0, painter_.device()->width(), painter_.device()->height())
             : QRect();
}

}  // namespace veltrane
