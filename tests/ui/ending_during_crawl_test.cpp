// Close all and Exit while a crawl runs, by every way they can arrive: the whole
// program ends with code 0 or goes on, nothing crashes, every map is released.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <functional>

#include "during_the_event_loop.h"
#include "generated_site.h"
#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "program_globals.h"
#include "started_program.h"
#include "ui/new_map/parse_progress_window.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;
using testing::TempSite;

// What became of one run of the program.
struct Ending {
  int exit_code = -1;
  int map_windows_before_the_crawl = 0;
  int map_windows_after_the_crawl = -1;  // -1: the command had not returned
  bool main_window_gone = false;
};

// Runs the whole program: closes the About window, opens `maps_first` map windows
// on `small`, then runs New Map on `large` and calls `interrupt` inside the
// crawl. Once New Map has returned, `afterwards` runs (when the program is still
// there). Returns what became of it.
Ending RunProgram(const TempSite& small, const TempSite& large, int maps_first,
                  std::function<void(MainFrame&)> interrupt,
                  std::function<void(MainFrame&)> afterwards) {
  testing::ResetProgramGlobals();
  Ending ending;
  MapApplication app;
  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
    testing::CloseAboutWindow(*frame);
    QTimer::singleShot(0, [&, frame] {
      for (int i = 0; i < maps_first; ++i) {
        testing::AnswerNewMap("index.htm", small.Path());
        frame->NewMap();
      }
      ending.map_windows_before_the_crawl = testing::MapWindowsOf(*frame).size();
      QPointer<MainFrame> alive(frame);
      testing::DuringTheNextCrawl([frame, interrupt] { interrupt(*frame); });
      testing::AnswerNewMap("index.htm", large.Path());
      frame->NewMap();
      if (alive == nullptr) return;
      ending.map_windows_after_the_crawl = testing::MapWindowsOf(*frame).size();
      afterwards(*frame);
    });
  });
  ending.exit_code = app.Run();
  ending.main_window_gone = app.MainWindow() == nullptr;
  return ending;
}

class EndingDuringACrawl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    small_ = new TempSite;
    testing::WriteGeneratedSite(*small_, 20);
    large_ = new TempSite;
    testing::WriteGeneratedSite(*large_, 3000, 100000);
  }
  static void TearDownTestSuite() {
    delete small_;
    delete large_;
  }
  void TearDown() override {
    EXPECT_TRUE(boxes_.Requests().empty()) << "no message on the way out";
    EXPECT_EQ(LinkNode::LiveCount(), 0) << "every map released";
    EXPECT_EQ(ActiveProgressWindow, nullptr);
  }

  static TempSite* small_;
  static TempSite* large_;
  MessageBoxRecorder boxes_;
};

TempSite* EndingDuringACrawl::small_ = nullptr;
TempSite* EndingDuringACrawl::large_ = nullptr;

void ExitFromTheMenu(MainFrame& frame) { frame.Menu().Action(CM_EXIT)->trigger(); }

TEST_F(EndingDuringACrawl, GrayedExitAndCloseAllChosenFromTheMenuDoNothing) {
  bool cancelled = true;
  const Ending ending = RunProgram(
      *small_, *large_, 2,
      [&](MainFrame& frame) {
        frame.Menu().Action(CM_CLOSECHILDREN)->trigger();
        frame.Menu().Action(CM_EXIT)->trigger();
        cancelled = CancelRequested;
      },
      ExitFromTheMenu);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(ending.map_windows_before_the_crawl, 2);
  EXPECT_EQ(ending.map_windows_after_the_crawl, 3) << "the crawl went on to its map";
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_TRUE(ending.main_window_gone);
}

// The ways the frame can be asked to close, or its map windows to go, while a crawl runs.
struct Interrupt {
  const char* name;
  std::function<void(MainFrame&)> act;
  int map_windows_left = 2;  // of the two opened before the crawl
};

const Interrupt kEndingInterrupts[] = {
    {"exit-command", [](MainFrame& frame) { frame.RouteCommand(CM_EXIT); }},
    {"exit-operation", [](MainFrame& frame) { frame.Exit(); }},
    {"close-box", [](MainFrame& frame) { frame.close(); }},
    // Close all, delivered although it is grayed, closes no map window while the
    // crawl runs.
    {"close-all-then-exit",
     [](MainFrame& frame) {
       frame.RouteCommand(CM_CLOSECHILDREN);
       frame.RouteCommand(CM_EXIT);
     }},
    {"quit", [](MainFrame&) { QCoreApplication::quit(); }},
};

TEST_F(EndingDuringACrawl, ExitOrCloseDuringTheCrawlEndsTheProgramWithCodeZero) {
  for (const Interrupt& interrupt : kEndingInterrupts) {
    SCOPED_TRACE(interrupt.name);
    const Ending ending = RunProgram(*small_, *large_, 2, interrupt.act, [](MainFrame& frame) {
      // The program ends on its own; should it not, it is ended here.
      QTimer::singleShot(3000, &frame, [&frame] {
        ADD_FAILURE() << "the program goes on after the crawl";
        frame.Exit();
      });
    });
    EXPECT_EQ(ending.map_windows_before_the_crawl, 2);
    EXPECT_EQ(ending.map_windows_after_the_crawl, interrupt.map_windows_left)
        << "no map window for a program on its way out";
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(ending.main_window_gone);
    EXPECT_EQ(LinkNode::LiveCount(), 0);
  }
}

const Interrupt kClosingInterrupts[] = {
    {"close-all-command", [](MainFrame& frame) { frame.RouteCommand(CM_CLOSECHILDREN); }},
    {"close-all-operation", [](MainFrame& frame) { frame.CloseChildren(); }},
    {"map-window-close-box",
     [](MainFrame& frame) {
       for (MapWindow* window : testing::MapWindowsOf(frame))
         qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
     }},
    // The buttons a maximised map window shows in the menu bar take no click.
    {"menu-bar-buttons",
     [](MainFrame& frame) {
       for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
         QWidget* buttons = frame.menuBar()->cornerWidget(corner);
         ASSERT_NE(buttons, nullptr);
         EXPECT_FALSE(buttons->isEnabled());
       }
     }},
};

TEST_F(EndingDuringACrawl, AfterTheCrawlTheMenuBarButtonsOfTheMaximisedMapWindowWork) {
  bool enabled_after = false;
  const Ending ending = RunProgram(
      *small_, *large_, 1, [](MainFrame&) {},
      [&enabled_after](MainFrame& frame) {
        // The buttons follow the window's state on the next turn of the loop.
        QTimer::singleShot(0, &frame, [&enabled_after, &frame] {
          QWidget* buttons = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
          enabled_after = buttons != nullptr && buttons->isEnabled();
          frame.Exit();
        });
      });
  EXPECT_EQ(ending.map_windows_after_the_crawl, 2);
  EXPECT_TRUE(enabled_after);
}

TEST_F(EndingDuringACrawl, CloseAllDuringTheCrawlLeavesTheCrawlAndTheProgramRunning) {
  for (const Interrupt& interrupt : kClosingInterrupts) {
    SCOPED_TRACE(interrupt.name);
    const Ending ending = RunProgram(*small_, *large_, 2, interrupt.act, ExitFromTheMenu);
    EXPECT_EQ(ending.map_windows_before_the_crawl, 2);
    EXPECT_EQ(ending.map_windows_after_the_crawl, 3)
        << "no map window closed during the crawl, and its own map opened";
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(ending.main_window_gone);
  }
}

}  // namespace
}  // namespace veltrane
