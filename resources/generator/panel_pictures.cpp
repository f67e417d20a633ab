/*
 * Draws the grey panels and the sliding-word frames. Each picture starts as a light-grey Canvas,
 * is painted without antialiasing, and goes through ToSixteenColours once its painter has ended.
 */
#include <QPainter>

#include "drawing.h"
#include "palette16.h"
#include "pictures.h"

namespace pictures {

QImage MessageBar() {
  QImage image = palette16::Canvas(640, 20, palette16::kLightGrey);
  QPainter painter(&image);
  drawing::Prepare(painter);
  drawing::RaisedEdge(painter, image.rect());
  // The 12 is only a starting value: FontForRows sets the pixel size itself.
  const QFont font = drawing::FontForRows(drawing::BoldFont(12), 11);  // rows 5 to 15
  drawing::FittedText(painter, QStringLiteral("Missing Files"), font, 70, 171, 5, palette16::kRed);
  drawing::FittedText(painter, QStringLiteral("Circular Links"), font, 240, 349, 5,
                      palette16::kDarkGreen);
  drawing::FittedText(painter, QStringLiteral("Off Site Links"), font, 430, 539, 5,
                      palette16::kBlue);
  painter.end();
  return palette16::ToSixteenColours(image);
}

QImage ProgressBackground() {
  QImage image = palette16::Canvas(450, 200, palette16::kLightGrey);
  QPainter painter(&image);
  drawing::Prepare(painter);
  drawing::RaisedEdge(painter, image.rect());
  // A second, inner step of the edge makes the panel stand out further.
  const QRect inner = image.rect().adjusted(2, 2, -2, -2);
  painter.setPen(palette16::kWhite);
  painter.drawLine(inner.topLeft(), inner.topRight());
  painter.drawLine(inner.topLeft(), inner.bottomLeft());
  // Drawn after the white lines, so the shared bottom-left and top-right corner pixels end up
  // grey.
  painter.setPen(palette16::kDarkGrey);
  painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomRight());
  painter.end();
  return palette16::ToSixteenColours(image);
}

// The word enters from the left: frame 1 shows only G on place 1, frame 7 the whole word, frame 13
// only P on place 7. An n outside 1 to 13 gives a blank strip.
QImage ParseFrame(int n) {
  static const QString kWord = QStringLiteral("PARSING");
  constexpr int kPlaces = 7;
  constexpr int kWidth = 400, kHeight = 64;
  QImage image = palette16::Canvas(kWidth, kHeight, palette16::kLightGrey);
  QPainter painter(&image);
  drawing::Prepare(painter);
  const QFont font = drawing::BoldFont(40);
  painter.setFont(font);
  painter.setPen(palette16::kBlack);
  // Letter k (1 to 7) stands on place n - 7 + k, when that place is on the strip.
  for (int k = 1; k <= kPlaces; ++k) {
    const int place = n - kPlaces + k;
    if (place < 1 || place > kPlaces) continue;
    // Multiplying before dividing keeps rounding from piling up: place 7 starts at 6 * 400 / 7 =
    // 342, not 6 * 57.
    const QRect cell((place - 1) * kWidth / kPlaces, 0, kWidth / kPlaces, kHeight);
    painter.drawText(cell, Qt::AlignCenter, kWord.mid(k - 1, 1));
  }
  painter.end();
  return palette16::ToSixteenColours(image);
}

}  // namespace pictures
