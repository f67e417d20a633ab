#include "model/site_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/cancel_requested.h"

namespace veltrane {
namespace {

LinkAddress Address(const char* path, const char* host = "site", const char* scheme = "http") {
  LinkAddress a;
  a.Host = host;
  a.Scheme = scheme;
  a.Path = path;
  return a;
}

std::vector<std::pair<std::string, int>> Walk(SiteMap& map) {
  std::vector<std::pair<std::string, int>> seen;
  map.StartWalk();
  do {
    seen.emplace_back(map.Cursor->Path.ToString(), map.Depth);
  } while (map.WalkStep());
  return seen;
}

TEST(SiteMap, CreationClearsCancel) {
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
  EXPECT_EQ(map.BaseDir, long_dir.substr(0, 255)) << "what the map shows";
  EXPECT_EQ(map.FileBaseDir(), long_dir);
  map.SetBaseDir("/srv/site\\");
  EXPECT_EQ(map.FileBaseDir(), "/srv/site\\");
  map.SetBaseDir(long_dir);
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
  EXPECT_EQ(DisplayText(map.AddLink(Address("", "Site"))), "http://Site/");
  EXPECT_EQ(DisplayText(same), "y");
}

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

TEST(SiteMap, ReleasesAMillionLevelTreeAndEveryNode) {
  const std::int64_t before = LinkNode::LiveCount();
  {
    SiteMap map;
    map.AddLink(Address("root"));
    for (int i = 0; i < 1000000; ++i) {
      LinkNode& node = map.AddLink(Address("p.htm"));
      map.Cursor = &node;
      ++map.Depth;
    }
    EXPECT_EQ(LinkNode::LiveCount() - before, 1000001);
    map.StartWalk();
    int visited = 1;
    while (map.WalkStep()) ++visited;
    EXPECT_EQ(visited, 1000001);
  }
  EXPECT_EQ(LinkNode::LiveCount(), before);
}

}  // namespace
}  // namespace veltrane
