#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

// Small drawing steps the pictures share. Nothing is antialiased, so every
// pixel keeps one of the sixteen colours.
namespace drawing {

// A painter on `image` with antialiasing off.
void Prepare(QPainter& painter);

// A bold sans-serif face at `pixel_size`, without antialiasing.
QFont BoldFont(int pixel_size);

// A raised three-dimensional edge around `rect`: a black outline, a white
// highlight on the inner top and left, dark grey shadow on the inner bottom
// and right.
void RaisedEdge(QPainter& painter, const QRect& rect);

// `text` in `font`, horizontally stretched or squeezed to span `left` to
// `right` (inclusive), its capitals between `top` and `bottom`.
void FittedText(QPainter& painter, const QString& text, QFont font, int left, int right, int top,
                int bottom, const QColor& color);

}  // namespace drawing
