// New Map with "Read pages as HTML5" on a site written in today's HTML: lower-case
// tags, single quotes, srcset and a stylesheet. With the box set the map window
// holds what veltrane-map --html5 maps and Save Map writes its -o file byte for
// byte; with the box cleared the classic scanner finds nothing, as before.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "message_box_recorder.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "run_program.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"
#include "ui/map_window/line_opener.h"
#include "ui/map_window/map_view.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;

const std::string kProgram = VELTRANE_MAP_PROGRAM;
const std::string kSite = std::string(VELTRANE_FIXTURES_DIR) + "/modern_html";

class NewMapHtml5Test : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartWithAboutClosed(app_, frame_); }

  // Runs New Map on the site, the box set or cleared as `html5`.
  void DrawMap(bool html5) {
    testing::AnswerNewMap("index.htm", kSite, html5);
    frame_->NewMap();
    QCoreApplication::processEvents();
  }

  // veltrane-map on the same fields, its map in `map_file`, in `format`.
  static testing::ProgramRun Cli(bool html5, const std::string& map_file,
                                 const std::string& format = "text") {
    std::vector<std::string> args = {"--home",   "index.htm", "--host",  "www.club.org",
                                     "--scheme", "http",      "--quiet", "--format",
                                     format,     "-o",        map_file};
    if (html5) args.push_back("--html5");
    args.push_back(kSite);
    return testing::RunProgram(kProgram, args);
  }

  static std::string Counts(const SiteMap& map) {
    return std::to_string(map.LinkCount) + " links, " + std::to_string(map.MissingCount) +
           " missing, " + std::to_string(map.CircularCount) + " circular, " +
           std::to_string(map.OffsiteCount) + " offsite\n";
  }

  testing::TemporaryHome home_;
  MapApplication app_;
  QPointer<MainFrame> frame_;
};

TEST_F(NewMapHtml5Test, BoxSetMapsWhatTheHtml5MapperMapsAndSavesItsFile) {
  MessageBoxRecorder boxes;
  DrawMap(true);
  const auto windows = testing::MapWindowsOf(*frame_);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_TRUE(NewMapFields.ReadPagesAsHtml5);

  const std::string cli_map = home_.File("cli-map.txt").toStdString();
  const testing::ProgramRun cli = Cli(true, cli_map);
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  EXPECT_EQ(Counts(*windows[0]->Map), cli.err);
  EXPECT_GT(windows[0]->Map->LinkCount, 10) << "lower-case tags, srcset and url() were followed";
  // The line of the directory opens the index page the crawl read there.
  const MapLineIndex& lines = windows[0]->View->Lines();
  const LinkNode* directory = nullptr;
  for (std::int64_t line = 1; line <= lines.Count(); ++line)
    if (lines.Node(line).Path.ToString() == "deep\\") directory = &lines.Node(line);
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(LineTarget(*windows[0]->Map, *directory, {}, windows[0]->View->IndexFiles()),
            QUrl::fromLocalFile(QString::fromStdString(kSite + "/deep/index.html")));

  testing::AnswerSaveDialog(QStringLiteral("gui-map.txt"));
  MessageBoxRecorder save_boxes;
  EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
  ASSERT_EQ(save_boxes.Requests().size(), 1u);
  EXPECT_EQ(save_boxes.Requests()[0].Caption, "Update");
  const std::string saved =
      testing::ReadFile(QFile::encodeName(home_.File("gui-map.txt")).toStdString());
  EXPECT_FALSE(saved.empty());
  EXPECT_TRUE(saved == testing::ReadFile(cli_map)) << saved;

  // A JSON map of it records that its pages were read as HTML5.
  testing::AnswerSaveDialog(QStringLiteral("gui-map.json"), nullptr, 0,
                            testing::ReplaceAnswer::NotAsked, QStringLiteral("JSON map (*.json)"));
  EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
  const std::string cli_json = home_.File("cli-map.json").toStdString();
  ASSERT_EQ(Cli(true, cli_json, "json").exit_code, 0);
  const std::string json =
      testing::ReadFile(QFile::encodeName(home_.File("gui-map.json")).toStdString());
  EXPECT_NE(json.find("\"html5\":true"), std::string::npos) << json;
  EXPECT_TRUE(json == testing::ReadFile(cli_json)) << json;
  EXPECT_TRUE(frame_->CloseChildren());
}

TEST_F(NewMapHtml5Test, BoxClearedFindsNothingAndSaysSoAsBefore) {
  MessageBoxRecorder boxes;
  DrawMap(false);
  EXPECT_TRUE(testing::MapWindowsOf(*frame_).empty());
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Caption, "Error");
  EXPECT_EQ(boxes.Requests()[0].Text.toStdString(),
            "The file \"" + kSite + "\\index.htm\" does not exist or has no links.");
  EXPECT_EQ(Cli(false, home_.File("cli-map.txt").toStdString()).exit_code, 1);
}

}  // namespace
}  // namespace veltrane
