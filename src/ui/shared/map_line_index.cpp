/*
 * Lays a map's walk out in two parallel vectors, so that a line is looked up by position.
 */
#include "ui/shared/map_line_index.h"

#include "model/tree_walk.h"

namespace veltrane {

MapLineIndex::MapLineIndex(const SiteMap& map) {
  if (map.Root == nullptr) return;
  // LinkCount just sizes the reservation, a negative one reserving nothing; the walk decides how
  // many lines there are.
  const std::size_t expected = map.LinkCount > 0 ? static_cast<std::size_t>(map.LinkCount) : 0;
  nodes_.reserve(expected);
  depth_and_last_.reserve(expected);
  for (const WalkStop& stop : TreeWalk(map)) {
    nodes_.push_back(stop.Node);
    std::uint32_t entry = static_cast<std::uint32_t>(stop.Depth) & kDepthMask;
    if (stop.Node->Next == nullptr) entry |= kLastBit;
    depth_and_last_.push_back(entry);
  }
  nodes_.shrink_to_fit();
  depth_and_last_.shrink_to_fit();
}

}  // namespace veltrane
