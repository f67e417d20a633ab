#pragma once

#include <vector>

#include "platform/drawing_surface.h"

namespace veltrane {

// A drawing surface that draws nothing and records every call, for tests.
// Metrics come from the selected font through Qt, or from SetFixedMetrics.
class RecordingSurface : public DrawingSurface {
 public:
  enum class Op { Text, Line, Bitmap, Fill };
  struct Call {
    Op Kind;
    int X = 0, Y = 0;    // text origin, line start, bitmap destination
    int X2 = 0, Y2 = 0;  // line end; bitmap or filled rectangle's width and height
    QString Text;        // the text, or the bitmap's name
    QColor Color;        // text colour at the time of the call; a fill's own colour
    BackgroundMode Mode = BackgroundMode::Opaque;
    QFont Font;
  };

  explicit RecordingSurface(QRect clip = QRect(0, 0, 100000, 100000)) : clip_(clip) {}

  // Every character `width` pixels wide and every line `height` pixels high.
  void SetFixedMetrics(int height, int width);
  // The resolution the surface reports; the screen's unless set.
  void SetPixelsPerInch(int pixels_per_inch) { pixels_per_inch_ = pixels_per_inch; }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(Op kind) const;
  void Clear() { calls_.clear(); }

  void TextOut(int x, int y, const QString& text) override;
  void FillRect(const QRect& rect, const QColor& color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  QColor SetTextColor(const QColor& color) override;
  QColor TextColor() const override { return color_; }
  BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
  QFont SelectFont(const QFont& font) override;
  QFont CurrentFont() const override { return font_; }
  TextMetrics GetTextMetrics() const override;
  QSize GetTextExtent(const QString& text) const override;
  void CopyBitmap(const Bitmap& source, int x, int y, int width, int height) override;
  QRect ClipBox() const override { return clip_; }
  int PixelsPerInch() const override;

 private:
  QRect clip_;
  std::vector<Call> calls_;
  int pen_x_ = 0, pen_y_ = 0;
  QColor color_ = Qt::black;
  BackgroundMode mode_ = BackgroundMode::Opaque;
  QFont font_;
  int fixed_height_ = 0, fixed_width_ = 0;
  int pixels_per_inch_ = 0;  // 0: the screen's
};

}  // namespace veltrane
