#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QString>

#include "platform/drawing_surface.h"

namespace veltrane {

// The metrics of a font as Qt measures it, in the terms a drawing surface gives them.
TextMetrics TextMetricsOf(const QFontMetrics& fm);

// The width of `text` and the height of a line, as Qt measures them.
QSize TextExtentOf(const QFontMetrics& fm, const QString& text);

}  // namespace veltrane
