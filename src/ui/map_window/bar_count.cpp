/*
 * Finds one font in which all three bar counts fit their fields, trying the surface's current font
 * first and then smaller ones. The surface gets its original font back.
 */
#include "ui/map_window/bar_count.h"

#include <QFontInfo>

#include "ui/map_window/bar_layout.h"

namespace veltrane {
namespace {

constexpr int kSmallestPixelSize = 6;

bool AllFit(DrawingSurface& surface, const std::array<QString, 3>& texts) {
  for (int field = 0; field < 3; ++field)
    if (surface.GetTextExtent(texts[field]).width() > BarCountRoom(static_cast<BarField>(field)))
      return false;
  return true;
}

}  // namespace

QFont BarCountsFont(DrawingSurface& surface, const std::array<QString, 3>& texts) {
  const QFont original = surface.CurrentFont();
  if (AllFit(surface, texts)) return original;
  QFont font = original;
  int pixel_size = QFontInfo(font).pixelSize();
  // From 8 pixels it tries 7, then 6, and returns 6 even if a text is still too wide.
  while (pixel_size > kSmallestPixelSize) {
    font.setPixelSize(--pixel_size);
    surface.SelectFont(font);
    if (AllFit(surface, texts)) break;
  }
  surface.SelectFont(original);
  return font;
}

}  // namespace veltrane
