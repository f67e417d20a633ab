// Save Map in each of the save dialog's types: the file equals, byte for byte,
// what veltrane-map writes for the same New Map fields, and the save ends in the
// map text file's message; the large-file question covers every type.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "message_box_recorder.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/message_box.h"
#include "report/map_formats.h"
#include "run_program.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/new_map/new_map_dialog.h"
#include "ui/save/map_format_save.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using testing::AnswerSaveDialog;
using testing::MessageBoxRecorder;
using testing::ReplaceAnswer;
using testing::TemporaryHome;

const std::string kProgram = VELTRANE_MAP_PROGRAM;

// The sample site copied to a short path, which the 61-byte Base Directory box takes.
class SampleSite {
 public:
  SampleSite() {
    fs::copy(fs::path(VELTRANE_EXAMPLES_DIR) / "site", Path(), fs::copy_options::recursive);
  }
  std::string Path() const { return QFile::encodeName(dir_.filePath("site")).toStdString(); }

 private:
  QTemporaryDir dir_;
};

// The started program with one map window of the sample site, made by New Map.
class SaveMapTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.InitInstance();
    frame_ = dynamic_cast<MainFrame*>(app_.MainWindow());
    ASSERT_NE(frame_, nullptr);
    testing::CloseAboutWindow(*frame_);
    testing::AnswerNewMap({"index.htm", site_.Path(), true, "www.example.test", "http"});
    frame_->NewMap();
    QCoreApplication::processEvents();
    const auto windows = testing::MapWindowsOf(*frame_);
    ASSERT_EQ(windows.size(), 1u);
    window_ = windows[0];
    frame_->ClientWindow()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(window_->parentWidget()));
  }

  // What veltrane-map writes for the sample site with `format_args`: to a file
  // with -o, else to standard output.
  std::string CliMap(const std::vector<std::string>& format_args, bool to_file) {
    const std::string out = home_.File("cli.out").toStdString();
    std::vector<std::string> args = {"--home",           "index.htm", "--host",
                                     "www.example.test", "--scheme",  "http"};
    args.insert(args.end(), format_args.begin(), format_args.end());
    if (to_file) args.insert(args.end(), {"-o", out});
    args.push_back(site_.Path());
    const testing::ProgramRun run = testing::RunProgram(kProgram, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    if (!to_file) return run.out;
    const std::string bytes = testing::ReadFile(out);
    QFile::remove(home_.File("cli.out"));
    return bytes;
  }

  TemporaryHome home_;
  SampleSite site_;
  MapApplication app_;
  QPointer<MainFrame> frame_;
  MapWindow* window_ = nullptr;
};

// A name typed without a suffix gets the chosen type's; the file holds what
// veltrane-map writes in that format, and the save ends in "Update".
TEST_F(SaveMapTypesTest, EachTypeWritesWhatVeltraneMapWritesInItsFormat) {
  struct Case {
    const char* type;
    const char* saved_as;
    std::vector<std::string> format_args;
    bool cli_to_file;  // the map text file is -o's; the UTF-8 text is standard output's
  };
  const Case cases[] = {
      {"Map Files (*.TXT)", "map.txt", {}, true},
      {"Map text in UTF-8 (*.txt)", "map.txt", {}, false},
      {"JSON map (*.json)", "map.json", {"--format", "json"}, true},
      {"CSV map (*.csv)", "map.csv", {"--format", "csv"}, true},
      {"Graphviz map (*.dot)", "map.dot", {"--format", "dot"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    testing::SaveDialogSeen seen;
    AnswerSaveDialog("map", &seen, 0, ReplaceAnswer::NotAsked, c.type);
    MessageBoxRecorder boxes;
    EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
    EXPECT_EQ(seen.FileType, "Map Files (*.TXT)") << "the map text file comes first";
    const QString saved = home_.File(c.saved_as);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].Caption, "Update");
    EXPECT_EQ(boxes.Requests()[0].Text, "The file was successfully saved as " + saved);
    const std::string gui = testing::ReadFile(QFile::encodeName(saved).toStdString());
    const std::string cli = CliMap(c.format_args, c.cli_to_file);
    EXPECT_FALSE(gui.empty());
    EXPECT_TRUE(gui == cli) << "Save Map wrote " << gui.size() << " bytes, veltrane-map "
                            << cli.size();
    QFile::remove(saved);
  }
}

// Every type that cannot be written ends in the map text file's "Error"; above
// the size threshold every type asks first, and Cancel there writes nothing.
TEST_F(SaveMapTypesTest, EveryTypeEndsInErrorWhenNotWrittenAndAsksBeforeALargeFile) {
  for (const MapFormatEntry& type : kMapFormats) {
    SCOPED_TRACE(std::string(type.SaveText));
    {
      MessageBoxRecorder boxes;
      const QString unwritable = home_.File("no-such-directory/map.out");
      EXPECT_FALSE(
          SaveMapInFormat(type.Format, *window_->Map, window_->RunOptions, unwritable, nullptr));
      ASSERT_EQ(boxes.Requests().size(), 1u);
      EXPECT_EQ(boxes.Requests()[0].Caption, "Error");
      EXPECT_EQ(boxes.Requests()[0].Text, "Could not write the file " + unwritable);
    }
    MessageBoxRecorder boxes(IDCANCEL);
    const QString large = home_.File("large.out");
    EXPECT_FALSE(SaveMapInFormat(type.Format, *window_->Map, window_->RunOptions, large, nullptr,
                                 /*threshold=*/0));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].Text, "The map file will be 1 MB. Save it?");
    EXPECT_FALSE(QFile::exists(large));
  }
}

}  // namespace
}  // namespace veltrane
