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

// A raised three-dimensional edge around `rect`: a black outline on its outermost
// rows and columns, a white highlight on the row and column inside it at the top
// and left, dark grey shadow on the row and column inside it at the bottom and
// right.
void RaisedEdge(QPainter& painter, const QRect& rect);

// `font` at the largest pixel size whose capitals and descenders together
// take at most `rows` pixel rows.
QFont FontForRows(QFont font, int rows);

// `text` in `font` with the top of its capitals on row `top`, stretched or
// squeezed across so its ink spans `left` to `right` (inclusive).
void FittedText(QPainter& painter, const QString& text, QFont font, int left, int right, int top,
                const QColor& color);

}  // namespace drawing
