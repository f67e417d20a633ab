/*
 * Paints a 640 by 480 map in layers: a dotted grid, the land over it, then a network of cities.
 * Places are given as longitude and latitude, and Fit projects and scales them to pixels. Backdrop
 * makes one Fit and passes it to every layer, which keeps them aligned. The painter is ended
 * before the image is reduced to sixteen colours.
 */
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "drawing.h"
#include "palette16.h"
#include "pictures.h"
#include "us_outline.h"

namespace pictures {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kMargin = 28.0;

// Maps projected plane coordinates onto the picture, the whole mainland
// fitted inside the margins and centred.
class Fit {
 public:
  Fit() {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const QPointF& p : us_outline::Mainland()) {
      const QPointF q = us_outline::Project(p);
      left = std::min(left, q.x());
      right = std::max(right, q.x());
      top = std::min(top, q.y());
      bottom = std::max(bottom, q.y());
    }
    // The smaller ratio keeps the proportions and fits both ways. The room is 584 by 424, so an
    // outline 2 wide and 1 high gets min(292, 424) = 292. The outline must have some width and
    // height, or this divides by zero.
    scale_ =
        std::min((kWidth - 2 * kMargin) / (right - left), (kHeight - 2 * kMargin) / (bottom - top));
    // Half the spare room, less the scaled left edge. With left at -1 in that example, 28 + 292 =
    // 320, and the edge lands on 320 - 292 = 28. The y axis is not flipped, so Project must give
    // smaller values further north.
    offset_x_ = (kWidth - scale_ * (right - left)) / 2 - scale_ * left;
    offset_y_ = (kHeight - scale_ * (bottom - top)) / 2 - scale_ * top;
  }
  QPointF operator()(double longitude, double latitude) const {
    const QPointF q = us_outline::Project(QPointF(longitude, latitude));
    return QPointF(offset_x_ + scale_ * q.x(), offset_y_ + scale_ * q.y());
  }
  QPolygonF operator()(const std::vector<QPointF>& points) const {
    QPolygonF polygon;
    for (const QPointF& p : points) polygon << (*this)(p.x(), p.y());
    return polygon;
  }

 private:
  double scale_ = 1, offset_x_ = 0, offset_y_ = 0;
};

// A faint grid of meridians and parallels on the ground, every five degrees.
void Graticule(QPainter& painter, const Fit& fit) {
  // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
  painter.setPen(QPen(palette16::kDarkGrey, 0, Qt::DotLine));
  for (int latitude = 20; latitude <= 55; latitude += 5) {
    QPolygonF line;
    // A point at every degree, 81 per parallel, lets the line follow any bend of the projection.
    for (int longitude = -135; longitude <= -55; ++longitude) line << fit(longitude, latitude);
    painter.drawPolyline(line);
  }
  for (int longitude = -135; longitude <= -55; longitude += 5) {
    QPolygonF line;
    for (int latitude = 18; latitude <= 56; ++latitude) line << fit(longitude, latitude);
    painter.drawPolyline(line);
  }
}

void Land(QPainter& painter, const Fit& fit) {
  painter.setPen(QPen(palette16::kBlack, 0));
  painter.setBrush(palette16::kWhite);
  painter.drawPolygon(fit(us_outline::Mainland()));
  // Only the mainland sets the scale, so nothing here keeps the island inside the margins.
  painter.drawPolygon(fit(us_outline::LongIsland()));
}

// The backbone: two-pixel black lines between the cities, a black square on
// each city.
void Network(QPainter& painter, const Fit& fit) {
  const auto& cities = us_outline::Cities();
  painter.setPen(QPen(palette16::kBlack, 2, Qt::SolidLine, Qt::SquareCap));
  // Each link is a pair of indices into cities, used unchecked, so reordering the cities means
  // renumbering the links.
  for (const auto& [from, to] : us_outline::Links())
    painter.drawLine(fit(cities[from].Longitude, cities[from].Latitude),
                     fit(cities[to].Longitude, cities[to].Latitude));
  // Without a pen, drawRect fills exactly 7 by 7 pixels, from 3 before the centre to 3 after it.
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette16::kBlack);
  for (const auto& city : cities) {
    const QPoint at = fit(city.Longitude, city.Latitude).toPoint();
    painter.drawRect(at.x() - 3, at.y() - 3, 7, 7);
  }
  // A second pass puts a 3 by 3 white centre in each square, leaving a black ring two pixels wide.
  // Running it after all the black squares keeps a close neighbour's square from covering a
  // centre.
  painter.setBrush(palette16::kWhite);
  for (const auto& city : cities) {
    const QPoint at = fit(city.Longitude, city.Latitude).toPoint();
    painter.drawRect(at.x() - 1, at.y() - 1, 3, 3);
  }
}

}  // namespace

QImage Backdrop() {
  QImage image = palette16::Canvas(kWidth, kHeight, palette16::kLightGrey);
  QPainter painter(&image);
  drawing::Prepare(painter);
  const Fit fit;
  Graticule(painter, fit);
  Land(painter, fit);
  Network(painter, fit);
  painter.end();
  return palette16::ToSixteenColours(image);
}

}  // namespace pictures
