#pragma once

#include <cstdint>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// The lines of a map in the order of its walk, built in one walk: line 1 is the
// root, line Count() the last node. Each line keeps its node, its depth and
// whether the node is the last child of its parent, in 12 bytes. The map must
// not change while the index is in use. An empty map gives no lines.
class MapLineIndex {
 public:
  // Reads `map` once, root first.
  explicit MapLineIndex(const SiteMap& map);

  std::int64_t Count() const { return static_cast<std::int64_t>(nodes_.size()); }
  // The node, depth and last-child flag of `line` (1 to Count()).
  const LinkNode& Node(std::int64_t line) const { return *nodes_[Slot(line)]; }
  int Depth(std::int64_t line) const {
    return static_cast<int>(depth_and_last_[Slot(line)] & kDepthMask);
  }
  bool IsLast(std::int64_t line) const { return (depth_and_last_[Slot(line)] & kLastBit) != 0; }

 private:
  static constexpr std::uint32_t kLastBit = 0x80000000u;
  static constexpr std::uint32_t kDepthMask = 0x7FFFFFFFu;
  static std::size_t Slot(std::int64_t line) { return static_cast<std::size_t>(line - 1); }

  std::vector<const LinkNode*> nodes_;
  std::vector<std::uint32_t> depth_and_last_;
};

}  // namespace veltrane
