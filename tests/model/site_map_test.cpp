/*
 * Grows link trees through AddLink and checks their shape, their walk order, how texts are shared
 * and when nodes are released. AddLink hangs a new node under Cursor, so the tests steer growth by
 * assigning Cursor directly. StartWalk puts Cursor back on the root, and each WalkStep moves it
 * parent first, then children in order, until it returns false with Cursor on the root again.
 */
#include "model/site_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/cancel_requested.h"

namespace veltrane {
namespace {

// The default host equals the SiteHost that most tests set, so a node counts as offsite only where
// a test passes another host.
LinkAddress Address(const char* path, const char* host = "site", const char* scheme = "http") {
  LinkAddress a;
  a.Host = host;
  a.Scheme = scheme;
  a.Path = path;
  return a;
}

// The map must already hold a root, because Cursor is read before the first step. Recording before
// stepping is what puts the root in the list.
std::vector<std::pair<std::string, int>> Walk(SiteMap& map) {
  std::vector<std::pair<std::string, int>> seen;
  map.StartWalk();
  do {
    seen.emplace_back(map.Cursor->Path.ToString(), map.Depth);
  } while (map.WalkStep());
  return seen;
}

TEST(SiteMap, CreationClearsCancel) {
  // Set beforehand because the flag outlives any one map; otherwise the check below could pass
  // without the constructor clearing anything.
  CancelRequested = true;
  SiteMap map;
  EXPECT_FALSE(CancelRequested);
  EXPECT_EQ(map.LinkCount, 0);
  EXPECT_EQ(map.Root, nullptr);
}

TEST(SiteMap, BaseDirectoryOfAnyLengthIsKeptWholeForTheFileSystem) {
  const std::string long_dir = std::string(300, 'd') + "\\";
  SiteMap map;
  map.SetBaseDir(long_dir);
  // The text is 301 bytes, 300 letters and a backslash. BaseDir keeps the first 255, all letters,
  // so the closing separator survives only in FileBaseDir.
  EXPECT_EQ(map.BaseDir, long_dir.substr(0, 255)) << "what the map shows";
  EXPECT_EQ(map.FileBaseDir(), long_dir);
  map.SetBaseDir("/srv/site\\");
  EXPECT_EQ(map.FileBaseDir(), "/srv/site\\");
  map.SetBaseDir(long_dir);
  // This assignment bypasses SetBaseDir while a long directory is still set, so FileBaseDir must
  // not go on returning that older text.
  map.BaseDir = "/other\\";
  EXPECT_EQ(map.FileBaseDir(), "/other\\") << "BaseDir assigned since is the one used";
}

TEST(SiteMap, RootOnlyWalk) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm", "elsewhere"));
  EXPECT_FALSE(map.Root->Offsite) << "the first node is never offsite";
  EXPECT_EQ(Walk(map), (std::vector<std::pair<std::string, int>>{{"index.htm", 0}}));
  EXPECT_EQ(map.Cursor, map.Root);
  EXPECT_EQ(map.Depth, 0);
}

TEST(SiteMap, AddLinkAppendsUnderCursorInOrder) {
  SiteMap map;
  map.SiteHost = "site";
  LinkNode& a = map.AddLink(Address("A"));
  LinkNode& b = map.AddLink(Address("B"));
  LinkNode& c = map.AddLink(Address("C"));
  // The first link became the root and the Cursor. Adding does not move Cursor, so B and C are
  // both children of A.
  EXPECT_EQ(a.FirstChild, &b);
  EXPECT_EQ(b.Next, &c);
  EXPECT_EQ(c.Parent, &a);
  EXPECT_EQ(map.Cursor, &a);
  EXPECT_EQ(map.Depth, 0);
  map.Cursor = &b;
  map.AddLink(Address("D"));
  map.Cursor = &a;
  LinkNode& e = map.AddLink(Address("E"));
  EXPECT_EQ(c.Next, &e) << "appended after the last child, not after the node added last";
  map.Cursor = &b;
  map.AddLink(Address("F"));
  // A holds B, C and E, while B holds D and F. F was added after E but still comes right after D,
  // since position depends on the parent and not on the time of adding.
  EXPECT_EQ(Walk(map), (std::vector<std::pair<std::string, int>>{
                           {"A", 0}, {"B", 1}, {"D", 2}, {"F", 2}, {"C", 1}, {"E", 1}}));
  EXPECT_EQ(map.Cursor, map.Root);
  EXPECT_EQ(map.LinkCount, 6);
}

TEST(SiteMap, NodesKeepEachHostAndSchemeOnce) {
  const std::string long_host(40, 'h');
  SiteMap map;
  map.SiteHost = "site";
  LinkNode& root = map.AddLink(Address("index.htm"));
  LinkNode& other = map.AddLink(Address("a", "other", "ftp"));
  LinkNode& site = map.AddLink(Address("b"));
  LinkNode& far = map.AddLink(Address("c", long_host.c_str(), "https"));
  LinkNode& far_again = map.AddLink(Address("d", long_host.c_str(), "ftp"));
  // Comparing Data() pointers shows that the bytes themselves are shared, which comparing texts
  // could not. Hosts and schemes are shared separately: far_again takes its host from far and its
  // scheme from other.
  EXPECT_EQ(site.Host.Data(), root.Host.Data());
  EXPECT_EQ(far_again.Host.Data(), far.Host.Data());
  EXPECT_EQ(far_again.Scheme.Data(), other.Scheme.Data());
  EXPECT_NE(other.Host.Data(), root.Host.Data());
  EXPECT_EQ(root.Host, "site");
  EXPECT_EQ(other.Host, "other");
  EXPECT_EQ(far_again.Host, long_host);
  EXPECT_EQ(far.Scheme, "https");
  EXPECT_EQ(far_again.Scheme, "ftp");
  EXPECT_EQ(DisplayText(far_again), "ftp://" + long_host + "/d");
}

TEST(SiteMap, OffsiteWhenHostDiffersEvenOnlyInCase) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  LinkNode& other = map.AddLink(Address("x", "Site"));
  LinkNode& same = map.AddLink(Address("y", "site"));
  EXPECT_TRUE(other.Offsite);
  EXPECT_FALSE(same.Offsite);
  EXPECT_EQ(map.OffsiteCount, 1);
  // An offsite link shows scheme, host and a slash even when its path is empty, while a link on
  // the site shows its path alone.
  EXPECT_EQ(DisplayText(map.AddLink(Address("", "Site"))), "http://Site/");
  EXPECT_EQ(DisplayText(same), "y");
}

// With a lone root every move has nowhere to go, and a refused move must leave both Cursor and
// Depth as they were.
TEST(SiteMap, WalkEdgesChangeNothing) {
  SiteMap map;
  map.AddLink(Address("root"));
  EXPECT_FALSE(map.GoDown());
  EXPECT_FALSE(map.GoNext());
  EXPECT_FALSE(map.GoUp());
  EXPECT_FALSE(map.GoUpToNext());
  EXPECT_EQ(map.Cursor, map.Root);
  EXPECT_EQ(map.Depth, 0);
}

// The tree is a single chain, each node the only child of the one before. Code that recursed once
// per level, in the walk or in the release, would risk running out of stack here.
TEST(SiteMap, ReleasesAMillionLevelTreeAndEveryNode) {
  const std::int64_t before = LinkNode::LiveCount();
  {
    SiteMap map;
    map.AddLink(Address("root"));
    for (int i = 0; i < 1000000; ++i) {
      LinkNode& node = map.AddLink(Address("p.htm"));
      map.Cursor = &node;
      // Depth is advanced by hand to match Cursor, which was assigned directly instead of through
      // a walk method.
      ++map.Depth;
    }
    EXPECT_EQ(LinkNode::LiveCount() - before, 1000001);
    map.StartWalk();
    // Starts at 1 because StartWalk already stands on the root, which no WalkStep reports.
    int visited = 1;
    while (map.WalkStep()) ++visited;
    EXPECT_EQ(visited, 1000001);
  }
  EXPECT_EQ(LinkNode::LiveCount(), before);
}

// Nodes name their links and texts by numbers in their own map: two maps grown side by
// side, past the first units and into blocks of the system's, each read back their own
// tree, and a path mark is one for every node of an equal path in one map only.
TEST(SiteMap, TwoMapsGrownTogetherEachKeepTheirOwnNodes) {
  SiteMap maps[2];
  for (SiteMap& map : maps) map.SiteHost = "site";
  constexpr int kNodes = 40000;
  for (int i = 0; i < kNodes; ++i) {
    for (int m = 0; m < 2; ++m) {
      // The prefix tells which map a node belongs to. The remainder gives 1,000 different paths
      // per map, each used by 40 nodes.
      const std::string path = std::to_string(m) + "/" + std::to_string(i % 1000) + ".htm";
      LinkNode& node = maps[m].AddLink(Address(path.c_str(), i % 3 == 0 ? "site" : "far"));
      // Each node goes under the one made 7 before it, so the links cross units.
      if (i % 7 == 6) maps[m].Cursor = &node;
    }
  }
  for (int m = 0; m < 2; ++m) {
    SiteMap& map = maps[m];
    EXPECT_GT(map.MappedNodeBytes(), 0u);
    int seen = 0;
    map.StartWalk();
    do {
      const LinkNode& node = *map.Cursor;
      EXPECT_EQ(node.Path.View().substr(0, 2), std::to_string(m) + "/");
      if (node.Parent != nullptr)
        EXPECT_EQ(node.Parent->Path.View().substr(0, 2), node.Path.View().substr(0, 2));
      ++seen;
    } while (map.WalkStep());
    EXPECT_EQ(seen, kNodes);
  }
  // The root's path is 0/0.htm, shared by nodes 0, 1000, 2000 and so on up to 39000, whichever
  // host they have. That makes the 40 marks expected below.
  maps[0].PathMark(*maps[0].Root) = 5;
  int marked = 0;
  for (SiteMap& map : maps) {
    map.StartWalk();
    do {
      marked += map.PathMark(*map.Cursor) == 5;
    } while (map.WalkStep());
  }
  EXPECT_EQ(marked, kNodes / 1000) << "every node of the root's path in its own map";
}

}  // namespace
}  // namespace veltrane
