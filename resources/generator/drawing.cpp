#include "drawing.h"

#include <QFontMetrics>

namespace drawing {

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont BoldFont(int pixel_size) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setBold(true);
  font.setPixelSize(pixel_size);
  return font;
}

void RaisedEdge(QPainter& painter, const QRect& rect) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QColor(0, 0, 0));
  // A drawn rectangle covers one pixel more than its size across and down.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  // The rows and columns just inside the outline: QRect's right and bottom are its
  // last pixels, so one in from each side.
  const QRect inner = rect.adjusted(1, 1, -1, -1);
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(inner.topLeft(), inner.topRight());
  painter.drawLine(inner.topLeft(), inner.bottomLeft());
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomRight());
}

QFont FontForRows(QFont font, int rows) {
  // "Mlg" inks from the top of the tallest letters to the bottom of the descenders.
  const QString probe = QStringLiteral("Mlg");
  int size = 4;
  for (; size < 8 * rows; ++size) {
    font.setPixelSize(size + 1);
    if (QFontMetrics(font).tightBoundingRect(probe).height() > rows) break;
  }
  font.setPixelSize(size);
  return font;
}

void FittedText(QPainter& painter, const QString& text, QFont font, int left, int right, int top,
                const QColor& color) {
  const int width = right - left + 1;
  auto ink = [&text](const QFont& f) { return QFontMetrics(f).tightBoundingRect(text); };
  // Stretch until the ink spans left to right.
  for (int stretch = qBound(1, width * 100 / qMax(1, ink(font).width()), 4000), step = 0; step < 8;
       ++step) {
    font.setStretch(stretch);
    const int inked = ink(font).width();
    if (inked == width || inked <= 0) break;
    stretch = qBound(1, stretch * width / inked, 4000);
  }
  while (ink(font).width() > width && font.stretch() > 1) font.setStretch(font.stretch() - 1);
  const QRect bounds = ink(font);
  const int cap_top = QFontMetrics(font).tightBoundingRect(QStringLiteral("Mlg")).top();
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(left - bounds.left() + (width - bounds.width()) / 2, top - cap_top, text);
  painter.restore();
}

}  // namespace drawing
