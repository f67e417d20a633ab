/*
 * Builds four site maps, measures each with MapTextSize in both text styles and compares the
 * result with the number of bytes MapTextWriter sends through an OutputBuffer. The writer's own
 * count is the reference, so no expected size is spelled out here. A new map is built for each
 * style, so no walk position carries over from one case to the next.
 */
#include "mapfile/map_text_size.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "map_tree_builder.h"
#include "mapfile/map_text_writer.h"

namespace veltrane {
namespace {

using testing::AddUnder;
using testing::PrepareMap;

// The bytes MapTextWriter writes for `map` in `style`.
std::uint64_t WrittenSize(SiteMap& map, const MapTextStyle& style) {
  // /dev/null accepts the writes and keeps nothing, so only the count remains.
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  OutputBuffer out(fd);
  MapTextWriter(style).Write(map, out);
  EXPECT_TRUE(out.Flush());
  ::close(fd);
  return out.BytesWritten();
}

void EveryKind(SiteMap& map) {
  LinkNode& root = AddUnder(map, nullptr, "index.htm");
  LinkNode& docs = AddUnder(map, &root, "docs\\index.htm");
  AddUnder(map, &docs, "docs\\gone.htm").Exists = false;
  AddUnder(map, &docs, "caf\xC3\xA9.htm");
  AddUnder(map, &root, "index.htm").Circular = true;
  AddUnder(map, &root, "", "other.example");
  AddUnder(map, &root, "a/b.htm?x=1#top", "other.example");
  AddUnder(map, &root, std::string(255, 'n'));
}

void DeepChain(SiteMap& map) {
  LinkNode* node = &AddUnder(map, nullptr, "index.htm");
  for (int depth = 1; depth <= 300; ++depth) node = &AddUnder(map, node, "p.htm");
  // node is at depth 300 here, so "#top" becomes its next sibling and the deepest level holds two
  // nodes.
  AddUnder(map, node->Parent, "#top");
}

void RootOnly(SiteMap& map) { AddUnder(map, nullptr, "index.htm"); }

void Empty(SiteMap&) {}

TEST(MapTextSize, IsTheSizeOfTheTextTheWriterWrites) {
  struct Case {
    const char* name;
    std::function<void(SiteMap&)> build;
  };
  const Case cases[] = {{"every-kind", EveryKind},
                        {"a-chain-300-deep", DeepChain},
                        {"root-only", RootOnly},
                        {"no-root", Empty}};
  for (const Case& c : cases) {
    for (const MapTextStyle* style : {&kMapFileStyle, &kTerminalStyle}) {
      SCOPED_TRACE(std::string(c.name) + (style == &kMapFileStyle ? " file" : " terminal"));
      SiteMap map;
      PrepareMap(map);
      c.build(map);
      EXPECT_EQ(MapTextSize(map, *style), WrittenSize(map, *style));
      // Measuring and writing must leave the walk at the root; for the map with no root both
      // pointers are null.
      EXPECT_EQ(map.Cursor, map.Root);
      EXPECT_EQ(map.Depth, 0);
    }
  }
}

}  // namespace
}  // namespace veltrane
