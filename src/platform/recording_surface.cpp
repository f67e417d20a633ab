/*
 * Turns drawing calls into a list of records, each holding the background mode and font in force
 * at that moment, so later state changes leave earlier entries as they were. The setters and
 * MoveTo add no record themselves; their effect shows in the records that follow. Measuring uses
 * either fixed sizes or the selected font and leaves the list untouched.
 */
#include "platform/recording_surface.h"

#include <QFontMetrics>

#include "platform/qt_text_metrics.h"
#include "platform/screen_resolution.h"

namespace veltrane {

void RecordingSurface::SetFixedMetrics(int height, int width) {
  fixed_height_ = height;
  fixed_width_ = width;
}

std::vector<RecordingSurface::Call> RecordingSurface::CallsOf(Op kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.Kind == kind) out.push_back(c);
  return out;
}

void RecordingSurface::TextOut(int x, int y, const QString& text) {
  Call c{Op::Text, x, y, 0, 0, text, color_, mode_, font_};
  calls_.push_back(c);
}

void RecordingSurface::FillRect(const QRect& rect, const QColor& color) {
  calls_.push_back(Call{Op::Fill, rect.x(), rect.y(), rect.width(), rect.height(), QString(), color,
                        mode_, font_});
}

void RecordingSurface::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void RecordingSurface::LineTo(int x, int y) {
  Call c{Op::Line, pen_x_, pen_y_, x, y, QString(), color_, mode_, font_};
  calls_.push_back(c);
  // The pen ends where the line ends, so lines chain: MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5)
  // records the second line as starting at (10, 0).
  pen_x_ = x;
  pen_y_ = y;
}

QColor RecordingSurface::SetTextColor(const QColor& color) {
  QColor previous = color_;
  color_ = color;
  return previous;
}

DrawingSurface::BackgroundMode RecordingSurface::SetBackgroundMode(BackgroundMode mode) {
  BackgroundMode previous = mode_;
  mode_ = mode;
  return previous;
}

QFont RecordingSurface::SelectFont(const QFont& font) {
  QFont previous = font_;
  font_ = font;
  return previous;
}

TextMetrics RecordingSurface::GetTextMetrics() const {
  TextMetrics m;
  // The height alone switches fixed metrics on; at zero or below, the font is measured instead,
  // whatever the width.
  if (fixed_height_ > 0) {
    m.Height = fixed_height_;
    // The division rounds down and the descent takes the remainder, so both add up to the height:
    // 16 gives 12 and 4.
    m.Ascent = fixed_height_ * 4 / 5;
    m.Descent = fixed_height_ - m.Ascent;
    m.AverageCharWidth = m.MaxCharWidth = fixed_width_;
    return m;
  }
  return TextMetricsOf(QFontMetrics(font_));
}

QSize RecordingSurface::GetTextExtent(const QString& text) const {
  // The size counts UTF-16 units, so a character stored as a surrogate pair is two widths wide.
  if (fixed_height_ > 0) return QSize(fixed_width_ * static_cast<int>(text.size()), fixed_height_);
  return TextExtentOf(QFontMetrics(font_), text);
}

int RecordingSurface::PixelsPerInch() const {
  return pixels_per_inch_ > 0 ? pixels_per_inch_ : ScreenPixelsPerInch();
}

void RecordingSurface::CopyBitmap(const Bitmap& source, int x, int y, int width, int height) {
  Call c{Op::Bitmap, x, y, width, height, source.Name, color_, mode_, font_};
  calls_.push_back(c);
}

}  // namespace veltrane
