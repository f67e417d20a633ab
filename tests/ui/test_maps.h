#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// One line of a hand-built map, in walk order: its depth, path and kind.
struct MapLine {
  int depth;
  std::string path;
  LinkKind kind = LinkKind::Ordinary;
};

// Fills `map` (host "site", scheme "http") with `lines`, whose depths must form a
// pre-order walk starting with the root at depth 0. Offsite lines get host
// "elsewhere"; kind counters are kept as a crawl keeps them. Leaves the walk on the root.
inline void BuildMap(SiteMap& map, const std::vector<MapLine>& lines) {
  map.SiteHost = "site";
  std::vector<LinkNode*> last_at_depth;
  for (const MapLine& line : lines) {
    if (line.depth > 0) map.Cursor = last_at_depth[static_cast<std::size_t>(line.depth - 1)];
    LinkAddress address;
    address.Host = line.kind == LinkKind::Offsite ? "elsewhere" : "site";
    address.Scheme = "http";
    address.Path = line.path;
    LinkNode& node = map.AddLink(address);
    if (line.kind == LinkKind::Missing) {
      node.Exists = false;
      ++map.MissingCount;
    } else if (line.kind == LinkKind::Circular) {
      node.Circular = true;
      ++map.CircularCount;
    }
    last_at_depth.resize(static_cast<std::size_t>(line.depth) + 1);
    last_at_depth[static_cast<std::size_t>(line.depth)] = &node;
  }
  map.StartWalk();
}

// The map of a root with two children, the second of which has one child.
inline std::vector<MapLine> SmallTree() {
  return {{0, "index.htm"}, {1, "a.htm"}, {1, "b.htm"}, {2, "c.htm"}};
}

// A new map of SmallTree() whose home page is `home_page`.
inline std::unique_ptr<SiteMap> NewSmallMap(const std::string& home_page) {
  auto map = std::make_unique<SiteMap>();
  std::vector<MapLine> lines = SmallTree();
  lines[0].path = home_page;
  BuildMap(*map, lines);
  return map;
}

// A map of `count` lines of every kind, shaped at random (seeded) with runs that
// dive `max_depth` levels deep and climb back.
inline std::vector<MapLine> RandomTree(std::int64_t count, int max_depth, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<MapLine> lines;
  lines.push_back({0, "index.htm"});
  int depth = 0;
  for (std::int64_t i = 1; i < count; ++i) {
    const unsigned roll = random() % 100;
    if (roll < 45 && depth < max_depth) {
      ++depth;
    } else if (roll < 70 && depth > 1) {
      depth = 1 + static_cast<int>(random() % static_cast<unsigned>(depth));
    } else if (depth == 0) {
      depth = 1;
    }
    const unsigned kind_roll = random() % 10;
    const LinkKind kind = kind_roll == 0   ? LinkKind::Missing
                          : kind_roll == 1 ? LinkKind::Offsite
                          : kind_roll == 2 ? LinkKind::Circular
                                           : LinkKind::Ordinary;
    lines.push_back({depth, "page" + std::to_string(i) + ".htm", kind});
  }
  return lines;
}

// A chain: the root, then one node under the other, `depth` levels down.
inline std::vector<MapLine> Chain(int depth) {
  std::vector<MapLine> lines;
  for (int d = 0; d <= depth; ++d) lines.push_back({d, "level" + std::to_string(d) + ".htm"});
  return lines;
}

}  // namespace veltrane
