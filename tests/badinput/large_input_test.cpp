// Inputs of extreme size, made at test time: a 200 MB page, 100,000 links in one
// page, a target of 100,000 characters, a chain of 2,000 pages (a map of about
// 10 MB). Each is mapped completely and exactly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "hostile_site.h"
#include "run_program.h"

namespace veltrane {
namespace {

using testing::ExpectedNode;
using testing::ProgramRun;
using testing::ReadFile;
using testing::RunProgram;
using testing::ScratchDirectory;

const std::string kProgram = VELTRANE_MAP_PROGRAM;

TEST(LargeInput, PageOf200MegabytesIsReadToItsEnd) {
  ScratchDirectory dir;
  // Text full of "<" that starts no link tag: each one sends the scanner through
  // its tag check.
  std::string block;
  while (block.size() < (1u << 20)) block += "<p>Lorem ipsum < b <i>dolor</i> <a href=\"no.htm\"> ";
  {
    std::ofstream page(dir.Path("index.htm"), std::ios::binary);
    page << "<A HREF=\"first.htm\">";
    for (int i = 0; i < 200; ++i)
      page.write(block.data(), static_cast<std::streamsize>(block.size()));
    page << "<IMG SRC=\"last.gif\">";
  }
  dir.Write("last.gif", "GIF");
  const std::string map = dir.Path("map.txt");
  const ProgramRun run = RunProgram(kProgram, {"-o", map, dir.Path()}, "", -1, 240);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "3 links, 1 missing, 0 circular, 0 offsite\n");
  EXPECT_TRUE(
      ReadFile(map) ==
      testing::MapFileText({{0, "-", "index.htm"}, {1, "M", "first.htm"}, {1, "-", "last.gif"}}));
}

TEST(LargeInput, HundredThousandLinksInOnePage) {
  constexpr int kLinks = 100000;
  ScratchDirectory dir;
  std::string page;
  std::vector<ExpectedNode> expected = {{0, "-", "index.htm"}};
  for (int i = 0; i < kLinks; ++i) {
    const std::string name = "i" + std::to_string(i) + (i % 2 == 0 ? ".gif" : ".htm");
    page += "<IMG SRC=\"" + name + "\">";
    expected.push_back({1, i % 1000 == 0 ? "-" : "M", name});
    if (i % 1000 == 0) dir.Write(name, "");
  }
  dir.Write("index.htm", page);
  const std::string map = dir.Path("map.txt");
  const ProgramRun run = RunProgram(kProgram, {"-o", map, dir.Path()}, "", -1, 240);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "100001 links, 99900 missing, 0 circular, 0 offsite\n");
  EXPECT_TRUE(ReadFile(map) == testing::MapFileText(expected));
}

TEST(LargeInput, TargetOfHundredThousandCharactersKeepsItsFirst255) {
  ScratchDirectory dir;
  std::string target;
  for (int i = 0; i < 100000; ++i) target.push_back(static_cast<char>('a' + i % 26));
  dir.Write("index.htm", "<A HREF=\"" + target + "\"> <A HREF=\"after.htm\">");
  dir.Write("after.htm", "");
  SiteMap map;
  map.BaseDir = dir.Path() + "\\";
  LinkAddress home;
  home.Path = "index.htm";
  SiteCrawl(map, home, CrawlProgressFactory());
  EXPECT_EQ(testing::TreeOf(map),
            (std::vector<ExpectedNode>{
                {0, "-", "index.htm"}, {1, "M", target.substr(0, 255)}, {1, "-", "after.htm"}}));
}

TEST(LargeInput, ChainOf2000PagesGivesAMapOfTenMegabytes) {
  constexpr int kPages = 2000;
  ScratchDirectory dir;
  std::vector<ExpectedNode> expected;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    dir.Write(name, i + 1 < kPages ? "<A HREF=\"p" + std::to_string(i + 1) + ".htm\">" : "");
    expected.push_back({i, "-", name});
  }
  const std::string map = dir.Path("map.txt");
  const ProgramRun run =
      RunProgram(kProgram, {"--home", "p0.htm", "-o", map, dir.Path()}, "", -1, 120);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "2000 links, 0 missing, 0 circular, 0 offsite\n");
  const std::string text = ReadFile(map);
  EXPECT_GT(text.size(), 9'900'000u);
  EXPECT_TRUE(text == testing::MapFileText(expected));
}

TEST(LargeInput, TreeThatDoesNotFitInMemoryEndsWithAMessage) {
  if (std::getenv("ASAN_OPTIONS") != nullptr)
    GTEST_SKIP() << "the sanitizers need all address space";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
  ScratchDirectory dir;
  std::string page;
  for (int i = 0; i < 8'000'000; ++i) page += "<A\"\">";
  dir.Write("index.htm", page);
  const std::string map = dir.Path("map.txt");
  // 8,000,000 nodes and their map need some 250 MB of address space, a little less where
  // the program holds its C++ runtime; it gets 192 MB.
  const ProgramRun run = RunProgram(
      "/usr/bin/prlimit", {"--as=201326592", kProgram, "-o", map, dir.Path()}, "", -1, 120);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_EQ(run.err, "veltrane-map: out of memory; no map was written\n");
  EXPECT_FALSE(std::filesystem::exists(map));
}

// The HTML5 reading of a page of millions of links runs out of memory as the
// classic one does: with the message and exit 5, not a signal.
TEST(LargeInput, Html5PageThatDoesNotFitInMemoryEndsWithAMessage) {
  if (std::getenv("ASAN_OPTIONS") != nullptr)
    GTEST_SKIP() << "the sanitizers need all address space";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
  ScratchDirectory dir;
  std::string page;
  for (int i = 0; i < 4'000'000; ++i) page += "<a href=x>";
  dir.Write("index.htm", page);
  const std::string map = dir.Path("map.txt");
  const ProgramRun run =
      RunProgram("/usr/bin/prlimit", {"--as=167772160", kProgram, "--html5", "-o", map, dir.Path()},
                 "", -1, 120);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_EQ(run.err, "veltrane-map: out of memory; no map was written\n");
  EXPECT_FALSE(std::filesystem::exists(map));
}

// A page too large for memory that a thread reading ahead runs out of memory on is
// left to the crawl, which ends with the message and exit 5 as without the threads.
TEST(LargeInput, Html5PageReadAheadThatDoesNotFitInMemoryEndsWithAMessage) {
  if (std::getenv("ASAN_OPTIONS") != nullptr)
    GTEST_SKIP() << "the sanitizers need all address space";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
  ScratchDirectory dir;
  // Long enough for the threads to start reading ahead after it.
  dir.Write("index.htm", std::string(16 * 1024, ' ') + "<a href=big.htm>big</a>");
  // 8,000,000 links: their nodes alone need 256 MB.
  std::string page;
  for (int i = 0; i < 8'000'000; ++i) page += "<a href=x>";
  dir.Write("big.htm", page);
  const std::string map = dir.Path("map.txt");
  const ProgramRun run = RunProgram(
      "/usr/bin/prlimit",
      {"--as=268435456", kProgram, "--html5", "--parse-ahead", "2", "-o", map, dir.Path()}, "", -1,
      120);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_EQ(run.err, "veltrane-map: out of memory; no map was written\n");
  EXPECT_FALSE(std::filesystem::exists(map));
}

}  // namespace
}  // namespace veltrane
