// Save Map in each of its five types, on a map of the sample site made by New
// Map: each file is byte for byte what veltrane-map writes for the same fields in
// the matching format, a name typed without a suffix gets the type's, and every
// type ends in the same "Update" message.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <string>
#include <vector>

#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "run_program.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;

// Drives the whole application through its dialogs and checks its saved files against a second
// program. The fixture starts the application in a temporary home and closes the About window. The
// test then draws one map through New Map and, for each save type, saves that map, runs
// veltrane-map on the same site and compares the bytes. The New Map fields and the cancel flag are
// globals, so the fixture resets them around the test.
const std::string kProgram = VELTRANE_MAP_PROGRAM;
const std::string kSite = std::string(VELTRANE_EXAMPLES_DIR) + "/site";

class SaveMapFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&NewMapFields, 0, sizeof NewMapFields);
    app_.InitInstance();
    frame_ = dynamic_cast<MainFrame*>(app_.MainWindow());
    // A fatal failure here makes GoogleTest skip the test body, so the body can use frame_ without
    // a check.
    ASSERT_NE(frame_, nullptr);
    testing::CloseAboutWindow(*frame_);
    ASSERT_TRUE(testing::WaitUntil([this] { return frame_->ChildWindowCount() == 0; }));
  }
  void TearDown() override {
    std::memset(&NewMapFields, 0, sizeof NewMapFields);
    CancelRequested = false;
  }

  // Members are built in this order and destroyed in reverse, so the temporary home exists before
  // the application and outlives it.
  testing::TemporaryHome home_;
  MapApplication app_;
  QPointer<MainFrame> frame_;
};

TEST_F(SaveMapFormats, EachTypeIsWhatVeltraneMapWritesInItsFormat) {
  // The answer is set up before NewMap() opens the dialog it fills in.
  testing::AnswerNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<NewMapDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Edit(NewMapDialog::kHomePageId)->setText("index.htm");
    dialog->Edit(NewMapDialog::kBaseDirectoryId)->setText(QString::fromStdString(kSite));
    dialog->Edit(NewMapDialog::kSiteAddressId)->setText("www.example.test");
    dialog->Edit(NewMapDialog::kServerTypeId)->setText("http");
    testing::ClickButton(dialog, "Draw Map");
  });
  frame_->NewMap();
  QCoreApplication::processEvents();
  ASSERT_EQ(testing::MapWindowsOf(*frame_).size(), 1u);

  // Where a file is written, "-o" comes last because the output path is appended right after it:
  // JSON gives --format json -o cli-map, then the site directory.
  const struct {
    const char* type;
    const char* saved_as;             // the name typed gets the type's suffix
    std::vector<std::string> format;  // empty: veltrane-map's standard output
  } cases[] = {
      {"Map Files (*.TXT)", "map.txt", {"-o"}},
      {"Map text in UTF-8 (*.txt)", "map.txt", {}},
      {"JSON map (*.json)", "map.json", {"--format", "json", "-o"}},
      {"CSV map (*.csv)", "map.csv", {"--format", "csv", "-o"}},
      {"Graphviz map (*.dot)", "map.dot", {"--format", "dot", "-o"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing::AnswerSaveDialogAs(QStringLiteral("map"), QString::fromLatin1(c.type));
    MessageBoxRecorder boxes;
    EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
    const QString saved = home_.File(QString::fromLatin1(c.saved_as));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].Caption, "Update");
    EXPECT_EQ(boxes.Requests()[0].Text.toStdString(),
              ("The file was successfully saved as " + saved).toStdString());

    std::vector<std::string> args = {"--home",   "index.htm", "--host", "www.example.test",
                                     "--scheme", "http",      "--quiet"};
    const std::string cli_file = home_.File("cli-map").toStdString();
    args.insert(args.end(), c.format.begin(), c.format.end());
    if (!c.format.empty()) args.push_back(cli_file);
    args.push_back(kSite);
    const testing::ProgramRun cli = testing::RunProgram(kProgram, args);
    ASSERT_EQ(cli.exit_code, 0) << cli.err;
    const std::string expected = c.format.empty() ? cli.out : testing::ReadFile(cli_file);
    const std::string written = testing::ReadFile(QFile::encodeName(saved).toStdString());
    // Two empty outputs would compare equal, so emptiness is checked separately.
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(written == expected) << written << "\n---\n" << expected;
    // The first two cases both save as map.txt; removing it keeps the second from meeting the
    // first one's file.
    QFile::remove(saved);
  }
  // The test main lets no test leave a window open.
  EXPECT_TRUE(frame_->CloseChildren());
}

}  // namespace
}  // namespace veltrane
