#include <QPainter>
#include <QPainterPath>

#include "drawing.h"
#include "palette16.h"
#include "pictures.h"

namespace pictures {

QImage MainIcon() {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawing::Prepare(painter);
  // A globe behind a tree of three pages.
  painter.setPen(QPen(palette16::kBlack, 1));
  painter.setBrush(palette16::kAqua);
  painter.drawEllipse(QRect(2, 2, 59, 59));
  painter.setPen(QPen(palette16::kTeal, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRect(17, 2, 29, 59));
  painter.drawLine(2, 31, 61, 31);
  painter.setPen(QPen(palette16::kBlack, 2));
  painter.drawLine(32, 20, 32, 30);
  painter.drawLine(16, 30, 48, 30);
  painter.drawLine(16, 30, 16, 38);
  painter.drawLine(48, 30, 48, 38);
  painter.setPen(QPen(palette16::kBlack, 1));
  const QRect pages[] = {{25, 6, 14, 16}, {9, 38, 14, 16}, {41, 38, 14, 16}};
  const QColor marks[] = {palette16::kNavy, palette16::kRed, palette16::kBlue};
  for (int i = 0; i < 3; ++i) {
    painter.setBrush(palette16::kWhite);
    painter.drawRect(pages[i]);
    painter.setPen(marks[i]);
    for (int line = 0; line < 3; ++line)
      painter.drawLine(pages[i].left() + 3, pages[i].top() + 4 + 4 * line, pages[i].right() - 3,
                       pages[i].top() + 4 + 4 * line);
    painter.setPen(palette16::kBlack);
  }
  painter.end();
  return palette16::ToSixteenColours(image, true);
}

QImage ChildIcon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawing::Prepare(painter);
  // A heater shield: flat top, straight sides, a point at the bottom.
  QPainterPath shield;
  shield.moveTo(3, 2);
  shield.lineTo(28, 2);
  shield.lineTo(28, 14);
  shield.cubicTo(28, 22, 22, 27, 15.5, 30);
  shield.cubicTo(9, 27, 3, 22, 3, 14);
  shield.closeSubpath();
  painter.setPen(QPen(palette16::kBlack, 1));
  painter.setBrush(palette16::kLightGrey);
  painter.drawPath(shield);
  // The figure 1: a stem with a flag and a foot.
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette16::kBlack);
  painter.drawRect(14, 7, 4, 15);
  painter.drawPolygon(QPolygon({{14, 7}, {14, 11}, {10, 13}, {10, 10}}));
  painter.drawRect(11, 21, 10, 2);
  painter.end();
  return palette16::ToSixteenColours(image, true);
}

}  // namespace pictures
