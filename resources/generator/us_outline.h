#pragma once

#include <QPointF>
#include <vector>

// The outline of the contiguous United States and the cities of a network
// backbone drawn across it, as longitude and latitude in degrees.
namespace us_outline {

struct Place {
  const char* Name;
  double Longitude;
  double Latitude;
};

// The mainland coast and borders, clockwise from Cape Flattery; the shores of
// the Great Lakes on the American side.
const std::vector<QPointF>& Mainland();
// Long Island, off the coast of New York.
const std::vector<QPointF>& LongIsland();

// The network's cities and the lines between them (pairs of indexes).
const std::vector<Place>& Cities();
const std::vector<std::pair<int, int>>& Links();

// An equidistant conic projection centred on the middle of the country: the
// 49th parallel bends as on the usual wall maps. Returns unscaled plane
// coordinates, y growing southwards.
QPointF Project(const QPointF& longitude_latitude);

}  // namespace us_outline
