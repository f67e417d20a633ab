/*
 * Compares TreeWalk, which reads a const map, with stops written out by hand and with the map's
 * own Cursor walk. Build turns a list of depths and paths into a tree, and Stops and CursorStops
 * then put each walk into the same text form, one line per node, so the walks agree when the
 * strings are equal. Two further tests check that the map's walk position is untouched and that a
 * very deep chain can be walked.
 */
#include "model/tree_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

// A tree written as one line per node: its depth, then its path. Each node goes
// under the last node before it that stands one level higher.
struct Line {
  // The first line must have depth 0, and a later one may be at most one deeper than the line
  // before it; otherwise Build would index past its list of parents.
  int depth;
  const char* path;
};

void Build(SiteMap& map, const std::vector<Line>& lines) {
  std::vector<LinkNode*> last_at_depth;
  for (const Line& line : lines) {
    if (line.depth > 0) map.Cursor = last_at_depth[static_cast<std::size_t>(line.depth - 1)];
    LinkAddress address;
    address.Path = line.path;
    LinkNode& node = map.AddLink(address);
    // Nodes at this depth or deeper can no longer be parents and are dropped. After a, b, d at
    // depths 0, 1, 2, the line {1, "c"} leaves a alone and then adds c.
    last_at_depth.resize(static_cast<std::size_t>(line.depth));
    last_at_depth.push_back(&node);
  }
  map.StartWalk();
}

// "path depth last" for each stop of the const walk.
std::string Stops(const SiteMap& map) {
  std::string text;
  for (const WalkStop& stop : TreeWalk(map)) {
    text += stop.Node->Path.ToString() + " " + std::to_string(stop.Depth) +
            (stop.IsLast ? " last\n" : "\n");
  }
  return text;
}

// The same, read with the map's own Cursor walk.
std::string CursorStops(SiteMap& map) {
  std::string text;
  map.StartWalk();
  // The loop below reads Cursor before its first step, so a map with no root must leave here.
  if (map.Root == nullptr) return text;
  do {
    // The root counts as last without a look at Next, which matches IsLast in the expected stops.
    const bool last = map.Depth == 0 || map.Cursor->Next == nullptr;
    text +=
        map.Cursor->Path.ToString() + " " + std::to_string(map.Depth) + (last ? " last\n" : "\n");
  } while (map.WalkStep());
  return text;
}

TEST(TreeWalk, YieldsEachNodeOnceInPreOrderWithDepthAndLastChild) {
  const struct {
    const char* name;
    std::vector<Line> tree;
    const char* stops;
  } cases[] = {
      {"empty-map", {}, ""},
      {"root-only", {{0, "a"}}, "a 0 last\n"},
      {"children-and-a-grandchild",
       {{0, "a"}, {1, "b"}, {2, "d"}, {1, "c"}},
       "a 0 last\nb 1\nd 2 last\nc 1 last\n"},
      {"climbs-several-levels-to-a-sibling",
       {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {1, "e"}},
       "a 0 last\nb 1\nc 2 last\nd 3 last\ne 1 last\n"},
      {"ends-deep-below-a-last-child",
       {{0, "a"}, {1, "b"}, {1, "c"}, {2, "d"}, {2, "e"}, {3, "f"}},
       "a 0 last\nb 1\nc 1 last\nd 2\ne 2 last\nf 3 last\n"},
  };
  for (const auto& c : cases) {
    SiteMap map;
    Build(map, c.tree);
    EXPECT_EQ(Stops(map), c.stops) << c.name;
    EXPECT_EQ(Stops(map), CursorStops(map)) << c.name << ": the Cursor walk agrees";
  }
}

TEST(TreeWalk, LeavesTheCursorWhereItStands) {
  SiteMap map;
  Build(map, {{0, "a"}, {1, "b"}, {2, "c"}, {1, "d"}});
  LinkNode* const c = map.Root->FirstChild->FirstChild;
  map.Cursor = c;
  // c lies two levels below the root; Depth is set by hand because Cursor was.
  map.Depth = 2;
  EXPECT_FALSE(Stops(map).empty());
  EXPECT_EQ(map.Cursor, c) << "a reader does not move the crawl's walk position";
  EXPECT_EQ(map.Depth, 2);
}

TEST(TreeWalk, WalksAChainDeeperThanAnyStackWouldHold) {
  constexpr int kDepth = 200000;
  SiteMap map;
  LinkAddress address;
  address.Path = "p";
  map.AddLink(address);
  // Each new node becomes the parent of the next one, which gives kDepth levels. Depth is not
  // raised here, so the walk has to count levels itself.
  for (int i = 1; i < kDepth; ++i) map.Cursor = &map.AddLink(address);
  std::int64_t stops = 0;
  std::int32_t deepest = -1;
  for (const WalkStop& stop : TreeWalk(map)) {
    ++stops;
    // In a chain the last stop is the deepest, so no maximum is needed.
    deepest = stop.Depth;
  }
  EXPECT_EQ(stops, kDepth);
  EXPECT_EQ(deepest, kDepth - 1);
}

}  // namespace
}  // namespace veltrane
