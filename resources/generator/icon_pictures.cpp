#include <QPainter>
#include <QPainterPath>

#include "drawing.h"
#include "palette16.h"
#include "pictures.h"

namespace pictures {

namespace {

// A length of the 64-pixel design at `size` pixels, rounded to whole pixels.
class DesignScale {
 public:
  explicit DesignScale(int size) : size_(size) {}
  int operator()(int v) const { return qRound(v * size_ / 64.0); }
  QRect Rect(int x, int y, int w, int h) const {
    return QRect((*this)(x), (*this)(y), (*this)(x + w) - (*this)(x), (*this)(y + h) - (*this)(y));
  }
  QPen Pen(const QColor& color, int width) const { return QPen(color, qMax(1, (*this)(width))); }
  void Line(QPainter& painter, int x1, int y1, int x2, int y2) const {
    painter.drawLine((*this)(x1), (*this)(y1), (*this)(x2), (*this)(y2));
  }

 private:
  int size_;
};

// How many lines of text a page of the picture shows at `size` pixels: three
// where there is room for them, one, or none at the smallest sizes.
int PageLines(int size) {
  if (size >= 32) return 3;
  return size >= 24 ? 1 : 0;
}

}  // namespace

QImage MainIcon(int size) {
  const DesignScale at(size);
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawing::Prepare(painter);
  // A globe behind a tree of three pages.
  painter.setPen(at.Pen(palette16::kBlack, 1));
  painter.setBrush(palette16::kAqua);
  painter.drawEllipse(at.Rect(2, 2, 59, 59));
  painter.setPen(at.Pen(palette16::kTeal, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at.Rect(17, 2, 29, 59));
  at.Line(painter, 2, 31, 61, 31);
  painter.setPen(at.Pen(palette16::kBlack, 2));
  at.Line(painter, 32, 20, 32, 30);
  at.Line(painter, 16, 30, 48, 30);
  at.Line(painter, 16, 30, 16, 38);
  at.Line(painter, 48, 30, 48, 38);
  const QRect pages[] = {at.Rect(25, 6, 14, 16), at.Rect(9, 38, 14, 16), at.Rect(41, 38, 14, 16)};
  const QColor marks[] = {palette16::kNavy, palette16::kRed, palette16::kBlue};
  const int lines = PageLines(size);
  for (int i = 0; i < 3; ++i) {
    painter.setPen(at.Pen(palette16::kBlack, 1));
    painter.setBrush(palette16::kWhite);
    painter.drawRect(pages[i]);
    painter.setPen(at.Pen(marks[i], 1));
    for (int line = 0; line < lines; ++line) {
      const int y = pages[i].top() + (line + 1) * pages[i].height() / (lines + 1);
      painter.drawLine(pages[i].left() + at(3), y, pages[i].right() - at(3), y);
    }
  }
  painter.end();
  return palette16::ToSixteenColours(image, true);
}

QImage MainIcon() { return MainIcon(64); }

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
