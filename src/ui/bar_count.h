#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

#include "platform/drawing_surface.h"

namespace veltrane {

// A count of the message bar: its decimal text in full, with its top-left corner
// at `at`, in the surface's current font where it fits `field_width` pixels. A
// longer count is drawn in the same face narrowed, and, when even the narrowest
// face is too wide, smaller, so that it never runs into the caption right of its
// field. The surface's font is left as it was.
void DrawBarCount(DrawingSurface& surface, QPoint at, int field_width, long long count);

// The font DrawBarCount draws `text` in: the surface's current font, or the
// first narrower or smaller one of it in which `text` fits `field_width`. The
// surface's font is left as it was.
QFont BarCountFont(DrawingSurface& surface, const QString& text, int field_width);

}  // namespace veltrane
