/*
 * Runs WriteWholeFile and WriteOpenedFile with callbacks that append a known number of blocks,
 * then checks the outcome, what is left on disk, the totals reported and the error.
 * StoppingProgress stands in for a user who cancels: it records each total and refuses at a chosen
 * one. Because its limits and the appended text are both measured in kBlock, each stop falls on a
 * known write.
 */
#include "mapfile/whole_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "map_tree_builder.h"
#include "mapfile/map_file_writer.h"
#include "model/regular_file.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Keeps what it is told and stops the writing once `stop_after` bytes are written
// (never when 0).
struct StoppingProgress : WriteProgress {
  explicit StoppingProgress(std::uint64_t stop_after = 0) : stop_after_(stop_after) {}
  bool Written(std::uint64_t bytes) override {
    reported.push_back(bytes);
    // `bytes` is the running total, not the size of the last write. The limit itself already
    // stops: with stop_after of 2 * kBlock the first report returns true and the second false.
    // That total is recorded before the answer is given.
    return stop_after_ == 0 || bytes < stop_after_;
  }
  std::vector<std::uint64_t> reported;
  std::uint64_t stop_after_;
};

// This has to be the capacity the writer's buffer uses, since the expected totals are multiples of
// it.
constexpr std::size_t kBlock = OutputBuffer::kDefaultCapacity;

// Writes `blocks` and a half of the writer's blocks of "x".
void WriteBlocks(OutputBuffer& out, int blocks) {
  const std::string block(kBlock, 'x');
  for (int i = 0; i < blocks; ++i) out.Append(block);
  // The half block does not fill the buffer, so it reaches the file only with the final flush and
  // gives a last, smaller step in the reports.
  out.Append(std::string(kBlock / 2, 'x'));
}

class WholeFileWriterTest : public ::testing::Test {
 protected:
  const testing::ScratchDirectory scratch_{"veltrane-wholefile"};
  const fs::path dir_ = scratch_.Root();
};

TEST_F(WholeFileWriterTest, ReportsEveryBlockAsItReachesTheFile) {
  const fs::path name = dir_ / "map.txt";
  StoppingProgress progress;
  EXPECT_EQ(WriteWholeFile(
                name.string(), [](OutputBuffer& out) { WriteBlocks(out, 3); }, &progress),
            FileOutcome::Written);
  EXPECT_EQ(fs::file_size(name), 3 * kBlock + kBlock / 2);
  // Three full blocks and the flushed half give four reports, each a total since the start of the
  // file.
  EXPECT_EQ(progress.reported,
            (std::vector<std::uint64_t>{kBlock, 2 * kBlock, 3 * kBlock, 3 * kBlock + kBlock / 2}));
}

TEST_F(WholeFileWriterTest, AStopRemovesThePartlyWrittenFile) {
  struct Case {
    const char* name;
    bool existed;  // a file of that name was there before (and was to be replaced)
  };
  for (const Case& c : {Case{"new-file", false}, Case{"replaced-file", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path name = dir_ / "map.txt";
    if (c.existed) std::ofstream(name) << "old";
    // The second block is written and then refused, so the third block and the half never reach
    // the file.
    StoppingProgress progress(2 * kBlock);
    bool went_on = false;
    EXPECT_EQ(WriteWholeFile(
                  name.string(),
                  [&](OutputBuffer& out) {
                    WriteBlocks(out, 3);
                    // A stop does not interrupt the callback: its later appends return as usual
                    // and are dropped. A callback with costly work has to ask Failed() to learn
                    // that it can end early.
                    went_on = !out.Failed();
                  },
                  &progress),
              FileOutcome::Cancelled);
    // This holds for the replaced file too: its old content was given up when writing began and is
    // not brought back.
    EXPECT_FALSE(fs::exists(name));
    EXPECT_FALSE(went_on) << "the writer sees the stop as a failed write";
    EXPECT_EQ(progress.reported, (std::vector<std::uint64_t>{kBlock, 2 * kBlock}))
        << "nothing is written after the stop";
  }
}

TEST_F(WholeFileWriterTest, AStopThroughASymbolicLinkKeepsTheLinkAndEmptiesItsFile) {
  const fs::path target = dir_ / "target.txt";
  const fs::path link = dir_ / "link.txt";
  std::ofstream(target) << "old";
  fs::create_symlink(target, link);
  StoppingProgress progress(kBlock);
  EXPECT_EQ(WriteWholeFile(
                link.string(), [](OutputBuffer& out) { WriteBlocks(out, 2); }, &progress),
            FileOutcome::Cancelled);
  EXPECT_TRUE(fs::is_symlink(link));
  // Removing by name would take away the link and leave its target half written. The target is
  // emptied instead, so neither "old" nor the first block remains.
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(WholeFileWriterTest, MapFileWriterStoppedIsReportedStoppedAndLeavesNoFile) {
  SiteMap map;
  testing::PrepareMap(map);
  LinkNode& root = testing::AddUnder(map, nullptr, "index.htm");
  // The names, ".htm" endings and line ends alone come to about 0.89 million bytes, and the tree
  // pieces add 0.3 million. The text has to exceed one block, or the limit would not be reached
  // before the final flush.
  for (int i = 0; i < 60000; ++i)
    testing::AddUnder(map, &root, "page" + std::to_string(i) + ".htm");
  StoppingProgress progress(kBlock);
  const fs::path name = dir_ / "MAP.TXT";
  const MapFileOutcome outcome = MapFileWriter(map, name.string(), &progress);
  EXPECT_EQ(outcome.What, FileOutcome::Cancelled) << "neither saved nor not written";
  EXPECT_FALSE(fs::exists(name));
}

// What failed is told by its errno: the open of a name in no directory, a write to
// a full device; 0 for a file written.
TEST_F(WholeFileWriterTest, TellsTheErrorOfWhatFailed) {
  const auto write = [](OutputBuffer& out) { WriteBlocks(out, 2); };
  // The odd start value shows that a successful write sets the error to 0 itself rather than
  // leaving it as it was.
  int error = -99;
  EXPECT_EQ(WriteWholeFile((dir_ / "map.txt").string(), write, nullptr, &error),
            FileOutcome::Written);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(WriteWholeFile((dir_ / "none" / "map.txt").string(), write, nullptr, &error),
            FileOutcome::NotWritten);
  EXPECT_EQ(error, ENOENT);
  if (fs::exists("/dev/full")) {
    // A device is no regular file: it is refused unopened.
    EXPECT_EQ(WriteWholeFile("/dev/full", write, nullptr, &error), FileOutcome::NotWritten);
    // This value is reported in the same int as an errno, so a caller has to compare with it
    // before treating the number as a system error.
    EXPECT_EQ(error, kNotRegularFile);
  }
}

// A file opened before its bytes are known is emptied, filled and closed.
TEST_F(WholeFileWriterTest, AnOpenedFileIsEmptiedAndFilled) {
  const fs::path name = dir_ / "map.txt";
  // The old five blocks are longer than the new one and a half, so the size check below fails if
  // the file is overwritten without being emptied.
  std::ofstream(name, std::ios::binary) << std::string(5 * kBlock, 'o');
  // Starting from true shows that the open call sets the flag to false for a file that was already
  // there.
  bool created = true;
  int error = 0;
  const int fd = OpenRegularFileForWriting(name.string(), false, created, error);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(created);
  EXPECT_EQ(WriteOpenedFile(
                fd, name.string(), [](OutputBuffer& out) { WriteBlocks(out, 1); }, error),
            FileOutcome::Written);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(fs::file_size(name), kBlock + kBlock / 2);
}

}  // namespace
}  // namespace veltrane
