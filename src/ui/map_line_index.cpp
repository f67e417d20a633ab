/*
 * Flattens the map's tree into two parallel arrays in one walk, which moves the map's own cursor.
 */
#include "ui/map_line_index.h"

namespace veltrane {

MapLineIndex::MapLineIndex(SiteMap& map) {
  map.StartWalk();
  if (map.Root == nullptr) return;
  // Only a reservation hint: a negative count reserves nothing, and a wrong one costs no entries.
  const std::size_t expected = map.LinkCount > 0 ? static_cast<std::size_t>(map.LinkCount) : 0;
  nodes_.reserve(expected);
  depth_and_last_.reserve(expected);
  do {
    nodes_.push_back(map.Cursor);
    std::uint32_t entry = static_cast<std::uint32_t>(map.Depth) & kDepthMask;
    if (map.Cursor->Next == nullptr) entry |= kLastBit;
    depth_and_last_.push_back(entry);
  } while (map.WalkStep());
  nodes_.shrink_to_fit();
  depth_and_last_.shrink_to_fit();
}

}  // namespace veltrane
