#include "mapfile/map_text_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "common/output_capture.h"
#include "map_tree_builder.h"
#include "mapfile/map_legend.h"
#include "mapfile/tree_pieces.h"

namespace veltrane {
namespace {

using testing::AddUnder;
using testing::CaptureOutput;
using testing::PrepareMap;

// A plain reading of the format, one node at a time, to compare against.
std::string Expected(SiteMap& map, const MapTextStyle& style) {
  std::string text =
      std::string(kMapLegend) + std::string(style.LineEnd) + std::string(style.LineEnd);
  map.StartWalk();
  do {
    for (int i = 1; i < map.Depth; ++i) text += style.Bar;
    if (map.Depth > 0) text += map.Cursor->Next ? style.Tee : style.Corner;
    text += map.Cursor->Path.View();
    text += style.LineEnd;
  } while (map.WalkStep());
  return text;
}

TEST(MapTextWriter, TerminalStyleDrawsUnicodePiecesWithLf) {
  SiteMap map;
  PrepareMap(map);
  LinkNode& root = AddUnder(map, nullptr, "index.htm");
  LinkNode& a = AddUnder(map, &root, "a.htm");
  AddUnder(map, &root, "logo.gif");
  LinkNode& b = AddUnder(map, &a, "b.htm");
  b.Exists = false;
  AddUnder(map, &a, "x", "far");
  AddUnder(map, &b, "caf\xC3\xA9.htm");  // a name is written as its bytes
  const std::string bar(kBarPieceUtf8), tee(kTeePieceUtf8), corner(kCornerPieceUtf8);
  const std::string terminal = CaptureOutput(
      1 << 20, [&](OutputBuffer& out) { MapTextWriter(kTerminalStyle).Write(map, out); });
  EXPECT_EQ(terminal, std::string(kMapLegend) + "\n\nindex.htm\n" + tee + "a.htm\n" + bar + tee +
                          "#b.htm#\n" + bar + bar + corner + "caf\xC3\xA9.htm\n" + bar + corner +
                          "\"http://far/x\"\n" + corner + "logo.gif\n");
  EXPECT_EQ(bar, "\u2502    ");
  EXPECT_EQ(tee, "\u251C\u2500\u2500\u2500\u2500");
  EXPECT_EQ(corner, "\u2514\u2500\u2500\u2500\u2500");
}

TEST(MapTextWriter, SameBytesWhateverTheBlockSize) {
  // A chain deeper than the precomputed run of bars, with siblings along the way,
  // written through blocks smaller than a piece, than a line, and than an indent.
  SiteMap map;
  PrepareMap(map);
  LinkNode* node = &AddUnder(map, nullptr, "index.htm");
  for (int depth = 1; depth <= 4200; ++depth) {
    if (depth % 1000 == 0) AddUnder(map, node, "side" + std::to_string(depth));
    node = &AddUnder(map, node, "n" + std::to_string(depth));
  }
  for (const MapTextStyle* style : {&kMapFileStyle, &kTerminalStyle}) {
    const std::string expected = Expected(map, *style);
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{3}, std::size_t{7},
                                       std::size_t{4096}, std::size_t{1} << 20}) {
      SCOPED_TRACE(capacity);
      const std::string text = CaptureOutput(
          capacity, [&](OutputBuffer& out) { MapTextWriter(*style).Write(map, out); });
      ASSERT_EQ(text.size(), expected.size());
      EXPECT_TRUE(text == expected);
    }
  }
}

TEST(MapTextWriter, MapWithoutRootGivesTheLegendOnly) {
  SiteMap map;
  const std::string text =
      CaptureOutput(64, [&](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); });
  EXPECT_EQ(text, std::string(kMapLegend) + "\r\n\r\n");
}

TEST(OutputBuffer, StopsWritingAfterTheFirstFailure) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // writes to the pipe now fail with EPIPE (SIGPIPE ignored below)
  auto* old = std::signal(SIGPIPE, SIG_IGN);
  OutputBuffer out(fds[1], 4);
  out.Append("abcdef");
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(out.Error(), EPIPE);
  out.Append("more");
  EXPECT_FALSE(out.Flush());
  std::signal(SIGPIPE, old);
  ::close(fds[1]);
}

// A buffer that writes nowhere counts what a buffer on a file writes, whatever its
// block size; the map is long enough to fill many small blocks.
TEST(OutputBuffer, CountingOnlyGivesTheSizeTheFileGets) {
  SiteMap map;
  PrepareMap(map);
  for (const std::size_t capacity : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    SCOPED_TRACE(capacity);
    const std::string written = CaptureOutput(
        capacity, [&](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); });
    OutputBuffer counting(OutputBuffer::CountOnly{}, capacity);
    MapTextWriter(kMapFileStyle).Write(map, counting);
    EXPECT_TRUE(counting.Flush());
    EXPECT_EQ(counting.BytesWritten(), written.size());
  }
}

}  // namespace
}  // namespace veltrane
