// Map files that cannot be written: veltrane-map says so, with the reason, and exits
// 3 before the crawl, never reports a half-written map as saved, and never hangs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostile_site.h"
#include "mapfile/map_file_writer.h"
#include "run_program.h"

namespace veltrane {
namespace {

using testing::ProgramRun;
using testing::ReadFile;
using testing::RunProgram;
using testing::ScratchDirectory;

const std::string kProgram = VELTRANE_MAP_PROGRAM;

// A chain of 400 pages: a map of about 400 KB, more than one write.
void MakeChain(const ScratchDirectory& dir) {
  for (int i = 0; i < 400; ++i) {
    dir.Write("site/p" + std::to_string(i) + ".htm",
              i + 1 < 400 ? "<A HREF=\"p" + std::to_string(i + 1) + ".htm\">" : "");
  }
}

// The crawl itself succeeds in these cases, so this line comes first and the write error after it.
const std::string kChainCounts = "400 links, 0 missing, 0 circular, 0 offsite\n";

TEST(UnwritableMap, EachEndsWithTheReasonAndExitThreeBeforeTheCrawl) {
  ScratchDirectory dir;
  MakeChain(dir);
  ::mkdir(dir.Path("a-directory").c_str(), 0755);
  dir.Write("a-file", "x");
  ::mkfifo(dir.Path("fifo-without-reader").c_str(), 0644);
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"directory-of-that-name", dir.Path("a-directory"), "Is a directory"},
      {"a-device", "/dev/full", "not a regular file"},
      {"below-a-regular-file", dir.Path("a-file/map.txt"), "Not a directory"},
      {"no-such-directory", dir.Path("nowhere/map.txt"), "No such file or directory"},
      {"fifo-without-reader", dir.Path("fifo-without-reader"), "not a regular file"},
      {"empty-name", "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file == "/dev/full" && ::access("/dev/full", W_OK) != 0)
      continue;  // not on every machine
    const ProgramRun run =
        RunProgram(kProgram, {"--home", "p0.htm", "-o", c.file, dir.Path("site")}, "", -1, 60);
    ASSERT_FALSE(run.timed_out) << "hangs";
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "Could not write the file " + c.file + ": " + c.reason + "\n");
  }
}

TEST(UnwritableMap, ReadOnlyFileIsNotWrittenUnlessRootMayWriteIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes a read-only file";
  ScratchDirectory dir;
  MakeChain(dir);
  dir.Write("read-only.txt", "keep");
  ::chmod(dir.Path("read-only.txt").c_str(), 0444);
  const ProgramRun run =
      RunProgram(kProgram, {"--home", "p0.htm", "-o", dir.Path("read-only.txt"), dir.Path("site")},
                 "", -1, 60);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(ReadFile(dir.Path("read-only.txt")), "keep");
}

// Only a regular file is written: a FIFO is refused even while someone reads it,
// and the reader receives nothing.
TEST(UnwritableMap, FifoWithAReaderIsNotWritten) {
  ScratchDirectory dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  SiteMap map;
  LinkAddress home;
  home.Path = "index.htm";
  map.AddLink(home);
  const MapFileOutcome outcome = MapFileWriter(map, fifo);
  EXPECT_FALSE(outcome.Saved());
  EXPECT_EQ(outcome.FileName, fifo);
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
}

}  // namespace
}  // namespace veltrane
