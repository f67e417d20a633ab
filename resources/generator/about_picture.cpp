/*
 * Paints a 300 by 390 picture: a white panel with a title, a sample link tree, a colour legend and
 * the version. AboutBox paints from back to front, since later shapes cover earlier ones, and
 * LinkTree calls Page for every node. The legend words use the same colours as the marked pages in
 * the tree. The finished image is reduced to sixteen colours.
 */
#include <QPainter>

#include "drawing.h"
#include "palette16.h"
#include "pictures.h"

namespace pictures {
namespace {

// One page of the tree: a small sheet with a folded corner and three text lines.
void Page(QPainter& painter, const QPoint& at, const QColor& mark) {
  // The sheet is centred on `at`. QRect's right() and bottom() are the last pixels inside, so a
  // page at (150, 120) spans x 141 to 158 and y 109 to 130.
  const QRect sheet(at.x() - 9, at.y() - 11, 18, 22);
  painter.setPen(palette16::kBlack);
  painter.setBrush(palette16::kWhite);
  painter.drawPolygon(
      QPolygon({sheet.topLeft(), QPoint(sheet.right() - 5, sheet.top()),
                QPoint(sheet.right(), sheet.top() + 5), sheet.bottomRight(), sheet.bottomLeft()}));
  painter.drawLine(sheet.right() - 5, sheet.top(), sheet.right() - 5, sheet.top() + 5);
  painter.drawLine(sheet.right() - 5, sheet.top() + 5, sheet.right(), sheet.top() + 5);
  painter.setPen(mark);
  for (int line = 0; line < 3; ++line)
    painter.drawLine(sheet.left() + 3, sheet.top() + 9 + 4 * line, sheet.right() - 3,
                     sheet.top() + 9 + 4 * line);
}

// A link tree: the home page on top, two levels of pages below, joined by
// right-angled branches; one missing page (red), one circular (green), one
// offsite (blue).
void LinkTree(QPainter& painter) {
  const QPoint root(150, 120);
  const QPoint level1[] = {{70, 185}, {150, 185}, {230, 185}};
  const QPoint level2[] = {{40, 255}, {100, 255}, {150, 255}, {205, 255}, {260, 255}};
  // For each page of level2, the index of its parent in level1: the pages at x 40 and 100 hang
  // from the one at 70. This array, marks and level2 run in parallel, and the loops below count to
  // 5, so all must change together.
  const int parent_of[] = {0, 0, 1, 2, 2};
  const QColor marks[] = {palette16::kBlack, palette16::kRed, palette16::kBlack,
                          palette16::kDarkGreen, palette16::kBlue};
  painter.setPen(QPen(palette16::kNavy, 2));
  auto branch = [&painter](const QPoint& from, const QPoint& to) {
    // From the root at y 120 to a child at y 185 the crossbar lies at (120 + 185) / 2 = 152. The
    // 11 is half a sheet's height, so the line runs from 131 down to 174.
    const int middle = (from.y() + to.y()) / 2;
    painter.drawLine(from.x(), from.y() + 11, from.x(), middle);
    painter.drawLine(from.x(), middle, to.x(), middle);
    painter.drawLine(to.x(), middle, to.x(), to.y() - 11);
  };
  for (const QPoint& child : level1) branch(root, child);
  for (int i = 0; i < 5; ++i) branch(level1[parent_of[i]], level2[i]);
  // Pages come after all branches, so that the sheets cover the line ends.
  Page(painter, root, palette16::kBlack);
  for (const QPoint& page : level1) Page(painter, page, palette16::kBlack);
  for (int i = 0; i < 5; ++i) Page(painter, level2[i], marks[i]);
}

}  // namespace

QImage AboutBox() {
  QImage image = palette16::Canvas(300, 390, palette16::kLightGrey);
  QPainter painter(&image);
  drawing::Prepare(painter);
  drawing::RaisedEdge(painter, image.rect());
  painter.setPen(palette16::kBlack);
  painter.setBrush(palette16::kWhite);
  // The outline is drawn one pixel beyond the given width, from x 14 to 285, which leaves 14
  // pixels free on either side.
  painter.drawRect(QRect(14, 14, 271, 310));
  drawing::FittedText(painter, QStringLiteral("Veltrane"),
                      drawing::FontForRows(drawing::BoldFont(40), 44), 50, 249, 28,
                      palette16::kNavy);
  painter.setFont(drawing::BoldFont(12));
  painter.setPen(palette16::kBlack);
  painter.drawText(QRect(14, 78, 272, 18), Qt::AlignCenter,
                   QStringLiteral("Link maps of web sites"));
  LinkTree(painter);
  painter.setFont(drawing::BoldFont(11));
  painter.setPen(palette16::kRed);
  // The three legend boxes join without gaps and fill the panel: 14 + 90 = 104, 104 + 92 = 196,
  // 196 + 90 = 286.
  painter.drawText(QRect(14, 282, 90, 16), Qt::AlignCenter, QStringLiteral("missing"));
  painter.setPen(palette16::kDarkGreen);
  painter.drawText(QRect(104, 282, 92, 16), Qt::AlignCenter, QStringLiteral("circular"));
  painter.setPen(palette16::kBlue);
  painter.drawText(QRect(196, 282, 90, 16), Qt::AlignCenter, QStringLiteral("offsite"));
  painter.setPen(palette16::kDarkGrey);
  painter.setFont(drawing::BoldFont(10));
  // VELTRANE_VERSION has to be a string literal, as it is joined to the text at compile time.
  painter.drawText(QRect(14, 302, 272, 16), Qt::AlignCenter,
                   QStringLiteral("Version " VELTRANE_VERSION));
  painter.end();
  return palette16::ToSixteenColours(image);
}

}  // namespace pictures
