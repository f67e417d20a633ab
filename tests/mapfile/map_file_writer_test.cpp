/*
 * Builds small link trees, saves them with MapFileWriter into a scratch directory and compares the
 * files byte for byte with text put together from the legend, the tree pieces and CR LF line ends.
 * The fixture supplies an empty map and a directory for each test, and SaveAndRead is the common
 * path for saves that must succeed. The tests of failing saves call MapFileWriter themselves and
 * check both the outcome and the file name it reports.
 */
#include "mapfile/map_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/scratch_directory.h"
#include "map_tree_builder.h"
#include "mapfile/map_legend.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using testing::AddUnder;
using testing::PrepareMap;

const std::string kLegendLine =
    "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link\r\n";
// The legend is followed by an empty line. Constants of one source file are initialised from top
// to bottom, so this one has to stay below kLegendLine.
const std::string kHead = kLegendLine + "\r\n";
// Each of the three pieces is five bytes long, so one level of depth shifts a line by five columns
// whichever piece is drawn.
const std::string kBar = "\xB3    ";
const std::string kTee = "\xC3\xC4\xC4\xC4\xC4";
const std::string kCorner = "\xC0\xC4\xC4\xC4\xC4";

// Binary mode keeps CR LF as two bytes on every platform. A file that cannot be opened reads as an
// empty string, so a missing file shows up as a failed comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MapFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareMap(map_); }

  // Saves map_ to `name`, which must succeed, and returns the file's bytes.
  std::string SaveAndRead(const fs::path& name) {
    const MapFileOutcome outcome = MapFileWriter(map_, name.string());
    // EXPECT is used because an ASSERT does not compile in a function that returns a value; the
    // file is read even after a mismatch.
    EXPECT_EQ(outcome.What, FileOutcome::Written);
    EXPECT_EQ(outcome.FileName, name.string());
    return ReadFile(name);
  }

  // The example map: index.htm links to a.htm and logo.gif; a.htm links to b.htm,
  // which is missing.
  void BuildExample() {
    LinkNode& root = AddUnder(map_, nullptr, "index.htm");
    LinkNode& a = AddUnder(map_, &root, "a.htm");
    AddUnder(map_, &root, "logo.gif");
    // This node is added after logo.gif but written before it, because the map is written depth
    // first: a page's children come before its next sibling. The reference `a` is used after
    // another node was added, so nodes have to keep their addresses while the map grows.
    AddUnder(map_, &a, "b.htm").Exists = false;
  }

  // Members are initialised in the order of declaration, so scratch_ has to come before dir_,
  // which takes its path from it.
  const testing::ScratchDirectory scratch_{"veltrane-mapfile"};
  const fs::path dir_ = scratch_.Root();
  SiteMap map_;
};

TEST_F(MapFileWriterTest, WritesTheExampleByteForByteAndReportsItSaved) {
  BuildExample();
  // A reader leaves the walk position where it stands.
  map_.Cursor = map_.Root->FirstChild;
  // Depth belongs to Cursor: a child of the root stands at depth 1. Both are set away from the
  // start so that a save which moved them, or put them back to the root, would be noticed.
  map_.Depth = 1;
  const fs::path name = dir_ / "MAP.TXT";
  // a.htm has a later sibling and gets a tee; b.htm at depth 2 gets one bar and a corner; logo.gif
  // is the last child and gets a corner.
  EXPECT_EQ(SaveAndRead(name), kHead + "index.htm\r\n" + kTee + "a.htm\r\n" + kBar + kCorner +
                                   "#b.htm#\r\n" + kCorner + "logo.gif\r\n");
  EXPECT_EQ(map_.Cursor, map_.Root->FirstChild);
  EXPECT_EQ(map_.Depth, 1);
}

TEST_F(MapFileWriterTest, RootOnlyGivesThreeLines) {
  AddUnder(map_, nullptr, "index.htm");
  EXPECT_EQ(SaveAndRead(dir_ / "map.txt"), kHead + "index.htm\r\n");
}

TEST_F(MapFileWriterTest, DepthThreeLastChildHasTwoBarsWhateverItsAncestorsSiblings) {
  // Parent and grandparent both followed by siblings, and both last children: the
  // last child at depth 3 is drawn the same way.
  for (const bool ancestors_have_siblings : {true, false}) {
    SCOPED_TRACE(ancestors_have_siblings ? "ancestors with later siblings" : "last children");
    // Each round needs a map of its own, since the fixture's map_ would still hold the tree of the
    // round before.
    SiteMap map;
    PrepareMap(map);
    LinkNode& root = AddUnder(map, nullptr, "index.htm");
    LinkNode& g = AddUnder(map, &root, "g.htm");
    if (ancestors_have_siblings) AddUnder(map, &root, "g2.htm");
    LinkNode& p = AddUnder(map, &g, "p.htm");
    if (ancestors_have_siblings) AddUnder(map, &g, "p2.htm");
    AddUnder(map, &p, "c.htm");
    const fs::path name = dir_ / "map.txt";
    ASSERT_TRUE(MapFileWriter(map, name.string()).Saved());
    const std::string text = ReadFile(name);
    // A node at depth 3 gets 3 - 1 = 2 bars and then its own piece. The leading CR LF ties the
    // match to the start of a line, so a third bar in front would make the search fail.
    const std::string line = "\r\n" + kBar + kBar + kCorner + "c.htm\r\n";
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

TEST_F(MapFileWriterTest, LabelsMarkEachKind) {
  LinkNode& root = AddUnder(map_, nullptr, "index.htm");
  LinkNode& docs = AddUnder(map_, &root, "docs\\index.htm");
  AddUnder(map_, &docs, "docs\\gone.htm").Exists = false;
  AddUnder(map_, &root, "index.htm").Circular = true;
  AddUnder(map_, &root, "", "other.example");
  AddUnder(map_, &root, "a/b.htm?x=1#top", "other.example");
  EXPECT_EQ(SaveAndRead(dir_ / "map.txt"), kHead + "index.htm\r\n" + kTee + "docs\\index.htm\r\n" +
                                               kBar + kCorner + "#docs\\gone.htm#\r\n" + kTee +
                                               "(index.htm)\r\n" + kTee +
                                               "\"http://other.example/\"\r\n" + kCorner +
                                               "\"http://other.example/a/b.htm?x=1#top\"\r\n");
}

TEST_F(MapFileWriterTest, ReplacesALongerFileCompletely) {
  const fs::path name = dir_ / "map.txt";
  // The temporary stream closes at the end of this statement, so all 100000 bytes are in the file
  // before the save. A save that did not cut the file would leave a tail of "x".
  std::ofstream(name, std::ios::binary) << std::string(100000, 'x');
  AddUnder(map_, nullptr, "index.htm");
  EXPECT_EQ(SaveAndRead(name), kHead + "index.htm\r\n");
}

TEST_F(MapFileWriterTest, SavingTwiceGivesIdenticalFiles) {
  BuildExample();
  const std::string first = SaveAndRead(dir_ / "one.txt");
  EXPECT_EQ(SaveAndRead(dir_ / "two.txt"), first);
}

TEST_F(MapFileWriterTest, HandsTheWholeLongNameToTheFileSystem) {
  // Well beyond 79 characters; a cut name would land somewhere else.
  fs::path deep = dir_;
  // Four directories of 40 characters with their slashes make 164, and the file name with its
  // slash adds 24, so the name passes 180 whatever the length of the scratch directory.
  for (int i = 0; i < 4; ++i) deep /= std::string(40, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const fs::path name = deep / "the-map-of-the-site.txt";
  ASSERT_GT(name.string().size(), 180u);
  BuildExample();
  EXPECT_FALSE(SaveAndRead(name).empty()) << "saved under its whole name";
}

struct UnwritableCase {
  const char* name;
  // The name is made by a function because the scratch directory is known only at run time. The
  // lambdas capture nothing, which lets them convert to this plain function pointer.
  std::string (*file_name)(const fs::path& dir);
};

TEST_F(MapFileWriterTest, NameThatCannotBeCreatedIsReportedWithTheWholeName) {
  fs::create_directory(dir_ / "taken");
  const UnwritableCase cases[] = {
      {"a-directory-of-that-name", [](const fs::path& d) { return (d / "taken").string(); }},
      {"no-such-directory", [](const fs::path& d) { return (d / "nowhere" / "map.txt").string(); }},
      {"empty-name", [](const fs::path&) { return std::string(); }},
      {"nul-byte-in-name",
       [](const fs::path& d) { return (d / "map").string() + std::string(1, '\0') + ".txt"; }},
  };
  BuildExample();
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.file_name(dir_);
    const MapFileOutcome outcome = MapFileWriter(map_, name);
    EXPECT_EQ(outcome.What, FileOutcome::NotWritten);
    // The comparison covers the whole std::string, so the name with a NUL inside must come back
    // with the bytes after the NUL as well.
    EXPECT_EQ(outcome.FileName, name);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
  // A name handed on as a C string would end at the NUL and create "map" instead of failing.
  EXPECT_FALSE(fs::exists(dir_ / "map")) << "the name is not cut at the NUL byte";
}

TEST_F(MapFileWriterTest, ALongNameIsReportedWhole) {
  // The save fails because the directory "nowhere" is never made; the 300 characters are there to
  // show that the reported name is not shortened.
  const std::string name = (dir_ / "nowhere" / std::string(300, 'n')).string();
  AddUnder(map_, nullptr, "index.htm");
  const MapFileOutcome outcome = MapFileWriter(map_, name);
  EXPECT_FALSE(outcome.Saved());
  EXPECT_EQ(outcome.FileName, name) << "the words that show it cut it where they must";
}

TEST_F(MapFileWriterTest, FullDiskIsReportedAsNotWritten) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  BuildExample();
  const MapFileOutcome outcome = MapFileWriter(map_, "/dev/full");
  EXPECT_EQ(outcome.What, FileOutcome::NotWritten);
  EXPECT_EQ(outcome.FileName, "/dev/full");
}

TEST_F(MapFileWriterTest, LargeMapCrossesTheBlockBoundaryIntact) {
  // More than one 1 MiB block of lines of varied length.
  LinkNode& root = AddUnder(map_, nullptr, "index.htm");
  std::string expected = kHead + "index.htm\r\n";
  const int children = 40000;
  // The run of "p" grows from 0 to 36 and starts again, so line lengths vary and the block edges
  // fall at different places within a line.
  for (int i = 0; i < children; ++i) {
    const std::string path =
        "dir\\" + std::string(static_cast<std::size_t>(i % 37), 'p') + std::to_string(i) + ".htm";
    LinkNode& child = AddUnder(map_, &root, path);
    AddUnder(map_, &child, "img.gif");
    // Only the last page gets a corner. Its image still has a bar in front, because bars are drawn
    // for depth alone, and each image is an only child and so gets a corner.
    expected += (i + 1 < children ? kTee : kCorner) + path + "\r\n";
    expected += kBar + kCorner + "img.gif\r\n";
  }
  // Two MiB ensure that at least two full blocks are crossed, so a byte lost or doubled at an edge
  // would show.
  ASSERT_GT(expected.size(), std::size_t{1} << 21);
  EXPECT_EQ(SaveAndRead(dir_ / "big.txt"), expected);
}

}  // namespace
}  // namespace veltrane
