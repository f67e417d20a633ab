/*
 * Fits a number into a given pixel width by measuring its text in candidate fonts, narrowing first
 * and shrinking second. Measuring selects each candidate into the surface, so the surface's
 * earlier font is put back before returning.
 */
#include "ui/bar_count.h"

#include <QFontInfo>
#include <algorithm>

namespace veltrane {
namespace {

// A count is narrowed down to half its width before its font is made smaller,
// and made no smaller than this.
constexpr int kNarrowestStretch = 50;
constexpr int kStretchStep = 5;
constexpr int kSmallestPixelSize = 6;

// Leaves `font` selected; restoring the earlier one is up to the caller.
int WidthIn(DrawingSurface& surface, const QFont& font, const QString& text) {
  surface.SelectFont(font);
  return surface.GetTextExtent(text).width();
}

}  // namespace

QFont BarCountFont(DrawingSurface& surface, const QString& text, int field_width) {
  const QFont original = surface.CurrentFont();
  const int width = surface.GetTextExtent(text).width();
  if (width <= field_width) return original;

  QFont font = original;
  // Starts from the ratio needed: text 80 wide in a field of 60 gives 75, in a field of 20 gives
  // 25, raised to 50.
  int stretch = std::clamp(100 * std::max(field_width, 0) / std::max(width, 1),
                           kNarrowestStretch, 100);
  font.setStretch(stretch);
  while (WidthIn(surface, font, text) > field_width && stretch > kNarrowestStretch) {
    stretch = std::max(stretch - kStretchStep, kNarrowestStretch);
    font.setStretch(stretch);
  }
  // QFontInfo tells pixels even for a font set in points, where QFont::pixelSize() is -1.
  int pixel_size = QFontInfo(font).pixelSize();
  // Entered only at the narrowest stretch; stops at the smallest size even if the text is still
  // too wide.
  while (WidthIn(surface, font, text) > field_width && pixel_size > kSmallestPixelSize) {
    font.setPixelSize(--pixel_size);
  }
  surface.SelectFont(original);
  return font;
}

void DrawBarCount(DrawingSurface& surface, QPoint at, int field_width, long long count) {
  const QString text = QString::number(count);
  const QFont font = BarCountFont(surface, text, field_width);
  const QFont previous = surface.SelectFont(font);
  surface.TextOut(at.x(), at.y(), text);
  surface.SelectFont(previous);
}

}  // namespace veltrane
