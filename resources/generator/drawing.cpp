#include "drawing.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTransform>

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
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  const QRect inner = rect.adjusted(1, 1, -2, -2);
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(inner.topLeft(), inner.topRight());
  painter.drawLine(inner.topLeft(), inner.bottomLeft());
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomRight());
}

void FittedText(QPainter& painter, const QString& text, QFont font, int left, int right, int top,
                int bottom, const QColor& color) {
  // The outline of the text, scaled to the box, filled without antialiasing.
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  if (bounds.isEmpty()) return;
  QTransform fit;
  fit.translate(left, top);
  fit.scale((right - left + 1) / bounds.width(), (bottom - top + 1) / bounds.height());
  fit.translate(-bounds.left(), -bounds.top());
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPath(fit.map(path));
  painter.restore();
}

}  // namespace drawing
