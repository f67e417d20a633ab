// A crawl of a site of 20,000 pages, cancelled at moments drawn at random
// (seeded): each run ends in a map window with what was found or in the "Error"
// message, and gives the program back its commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <random>

#include "generated_site.h"
#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "started_program.h"
#include "ui/new_map/parse_progress_window.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;
using testing::TempSite;

constexpr std::size_t kPages = 20000;
// Plain text before the home page's first link, so that a Cancel in the first
// rounds finds no link yet.
constexpr std::size_t kHomePageLead = 300000;

constexpr int kCrawlCommands[] = {
    CM_NEWMAP, CM_SAVEMAP,      CM_PRINTMAP,     CM_PRINTERFONT,     CM_ABOUT,
    CM_EXIT,   CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};

enum class Press { Mouse, ReturnOnTheWindow, SpaceOnTheButton };

ParseProgressWindow* ProgressWindow() {
  return dynamic_cast<ParseProgressWindow*>(ActiveProgressWindow);
}

void PressCancel(Press how) {
  ParseProgressWindow* window = ProgressWindow();
  switch (how) {
    case Press::Mouse:
      QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
      break;
    case Press::ReturnOnTheWindow:
      QTest::keyClick(window, Qt::Key_Return);
      break;
    case Press::SpaceOnTheButton:
      QTest::keyClick(window->CancelButton(), Qt::Key_Space);
      break;
  }
}

// Counts the rounds of event handling while a progress window is up (a timer of
// no interval fires once a round, inside the crawl's pump) and presses Cancel in
// round `press_at` (from 0); never when `press_at` is negative.
class CancelPresser {
 public:
  CancelPresser(int press_at, Press how) : press_at_(press_at), how_(how) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Round(); });
    timer_.start();
  }
  bool Pressed() const { return pressed_in_ >= 0; }
  int Rounds() const { return rounds_; }
  // Rounds handled after the one that pressed Cancel.
  int RoundsAfterThePress() const { return Pressed() ? rounds_ - pressed_in_ - 1 : 0; }

 private:
  void Round() {
    if (ActiveProgressWindow == nullptr) return;
    if (rounds_ == press_at_) {
      pressed_in_ = rounds_;
      PressCancel(how_);
      EXPECT_TRUE(CancelRequested) << "a press sets it at once";
    }
    ++rounds_;
  }

  QTimer timer_;
  int press_at_;
  Press how_;
  int rounds_ = 0;
  int pressed_in_ = -1;
};

class CrawlCancelStress : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    site_ = new TempSite;
    testing::WriteGeneratedSite(*site_, kPages, kHomePageLead);
  }
  static void TearDownTestSuite() {
    delete site_;
    site_ = nullptr;
  }

  void SetUp() override { testing::StartWithAboutClosed(app_, frame_); }

  // Runs New Map on the site with Cancel pressed as `presser` says.
  void NewMapOnTheSite() {
    testing::AnswerNewMap("index.htm", site_->Path());
    frame_->NewMap();
  }

  void ExpectTheProgramGivenBack() const {
    EXPECT_EQ(ActiveProgressWindow, nullptr);
    for (int id : kCrawlCommands) EXPECT_EQ(frame_->MenuItemState(id), MenuState::Enabled) << id;
    for (Window* child : frame_->ChildWindows())
      EXPECT_TRUE(child->Widget()->isEnabled() && child->Widget()->parentWidget()->isEnabled());
  }

  // Closes every map window through Window > Close all.
  void CloseAll() {
    EXPECT_TRUE(frame_->RouteCommand(CM_CLOSECHILDREN));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame_->ChildWindowCount(), 0);
  }

  static TempSite* site_;
  MapApplication app_;
  MainFrame* frame_ = nullptr;
  MessageBoxRecorder boxes_;
};

TempSite* CrawlCancelStress::site_ = nullptr;

TEST_F(CrawlCancelStress, CancelAtRandomMomentsEndsInAMapOfWhatWasFoundOrTheErrorMessage) {
  // The whole crawl first: how many rounds it takes, and what it finds.
  int full_rounds = 0;
  std::int32_t full_count = 0;
  {
    CancelPresser never(-1, Press::Mouse);
    NewMapOnTheSite();
    full_rounds = never.Rounds();
    ASSERT_EQ(testing::MapWindowsOf(*frame_).size(), 1u);
    full_count = testing::MapWindowsOf(*frame_)[0]->Map->LinkCount;
    EXPECT_GT(full_count, static_cast<std::int32_t>(kPages)) << "most pages are reached";
    CloseAll();
  }
  ASSERT_GT(full_rounds, 0);

  int maps = 0, errors = 0;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    std::mt19937 random(seed);
    // Round 0 and 1 fall in the home page's plain text before its first link.
    const int press_at = seed <= 2
                             ? static_cast<int>(seed) - 1
                             : static_cast<int>(random() % static_cast<unsigned>(full_rounds));
    const auto how = static_cast<Press>(random() % 3);
    SCOPED_TRACE(::testing::Message()
                 << "seed " << seed << ", Cancel in round " << press_at << " of " << full_rounds
                 << ", press " << static_cast<int>(how));
    const std::size_t boxes_before = boxes_.Requests().size();
    CancelPresser presser(press_at, how);
    NewMapOnTheSite();

    EXPECT_LE(presser.RoundsAfterThePress(), 1) << "the crawl stops at the next test";
    ExpectTheProgramGivenBack();
    const auto windows = testing::MapWindowsOf(*frame_);
    if (boxes_.Requests().size() == boxes_before + 1) {
      ++errors;
      EXPECT_EQ(boxes_.Requests().back().Caption, "Error");
      EXPECT_TRUE(windows.empty());
      EXPECT_EQ(LinkNode::LiveCount(), 0) << "the map is released after the message";
      continue;
    }
    ++maps;
    EXPECT_EQ(boxes_.Requests().size(), boxes_before) << "a map, and no message";
    ASSERT_EQ(windows.size(), 1u);
    const SiteMap& map = *windows[0]->Map;
    EXPECT_GE(map.LinkCount, 2);
    EXPECT_LE(map.LinkCount, full_count);
    if (presser.Pressed()) {
      EXPECT_LT(map.LinkCount, full_count);
    }
    const testing::TreeCounts counts = testing::CountTree(map);
    EXPECT_EQ(counts.Nodes, map.LinkCount);
    EXPECT_EQ(counts.Missing, map.MissingCount);
    EXPECT_EQ(counts.Circular, map.CircularCount);
    EXPECT_EQ(counts.Offsite, map.OffsiteCount);
    EXPECT_EQ(LinkNode::LiveCount(), map.LinkCount) << "no node of an earlier map is left";
    // The window shows what was found: paint it whole, tree and bar.
    QImage picture(windows[0]->size(), QImage::Format_RGB32);
    windows[0]->render(&picture);
    CloseAll();
    EXPECT_EQ(LinkNode::LiveCount(), 0);
  }
  EXPECT_GE(errors, 1) << "a Cancel before the first link";
  EXPECT_GE(maps, 1) << "a Cancel after links were found";
}

}  // namespace
}  // namespace veltrane
