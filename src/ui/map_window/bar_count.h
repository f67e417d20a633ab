#pragma once

#include <QFont>
#include <QString>
#include <array>

#include "platform/drawing_surface.h"

namespace veltrane {

// The font the message bar's three counts are drawn in, one for all three: the
// surface's current font where each count, `texts` per field (see BarField),
// fits the room its field has in the bitmap's layout; else the largest smaller
// size of the same face in which all three fit (never below 6 pixels). The
// surface's font is left as it was.
QFont BarCountsFont(DrawingSurface& surface, const std::array<QString, 3>& texts);

}  // namespace veltrane
