#pragma once

#include <QPainter>

#include "platform/drawing_surface.h"

namespace veltrane {

// The drawing surface over a QPainter that is already active on a widget, image
// or printer. Text goes with its top-left corner at the given point; lines are
// one pixel wide and black, end point excluded; metrics are those of the
// painter's device. Starts with black text, opaque background mode (white behind
// text) and the painter's font. Does not end the painter.
class PainterSurface : public DrawingSurface {
 public:
  explicit PainterSurface(QPainter& painter);

  void TextOut(int x, int y, const QString& text) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void FillRect(const QRect& rect, const QColor& color) override;
  QColor SetTextColor(const QColor& color) override;
  QColor TextColor() const override { return color_; }
  BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
  QFont SelectFont(const QFont& font) override;
  QFont CurrentFont() const override;
  TextMetrics GetTextMetrics() const override;
  QSize GetTextExtent(const QString& text) const override;
  void CopyBitmap(const Bitmap& source, int x, int y, int width, int height) override;
  QRect ClipBox() const override;
  // The logical resolution of the painter's device.
  int PixelsPerInch() const override;

  QPainter& Painter() { return painter_; }

 private:
  QPainter& painter_;
  QColor color_ = Qt::black;
  BackgroundMode mode_ = BackgroundMode::Opaque;
  int pen_x_ = 0, pen_y_ = 0;
};

}  // namespace veltrane
