// Close all and Exit while a map is being printed (to a PDF file in a
// temporary home directory): the job ends whole, nothing crashes, and the
// program then ends with code 0 or goes on without the closed windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "during_the_event_loop.h"
#include "generated_site.h"
#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "pdf_pages.h"
#include "platform/command_ids.h"
#include "platform/print_jobs.h"
#include "print_dialog_answer.h"
#include "program_globals.h"
#include "started_program.h"
#include "temporary_home.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;
using testing::PdfPageCount;
using testing::TemporaryHome;
using testing::TempSite;

// What became of one run of the program.
struct Ending {
  int exit_code = -1;
  bool main_window_gone = false;
  int pdf_pages = -1;                // pages in the printed file; -1: no file
  int map_windows_after_print = -1;  // -1: the frame was gone when Print Map returned
};

// The ways the frame can be asked to close, or its map windows to go, during a job.
struct Interrupt {
  const char* name;
  std::function<void(MainFrame&)> act;
  int map_windows_left = 0;  // of two, once the job is over
};

// The abort box shown during the job.
QWidget* AbortBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "PrintAbortDialog" && widget->isVisible()) return widget;
  return nullptr;
}

MapWindow* Printing(MainFrame& frame) { return testing::MapWindowsOf(frame).back(); }

const Interrupt kEndingInterrupts[] = {
    {"exit-from-the-menu", [](MainFrame& f) { f.Menu().Action(CM_EXIT)->trigger(); }},
    {"exit-command", [](MainFrame& f) { f.RouteCommand(CM_EXIT); }},
    {"frame-close-box", [](MainFrame& f) { f.close(); }},
    {"close-all-then-exit",
     [](MainFrame& f) {
       f.Menu().Action(CM_CLOSECHILDREN)->trigger();
       f.Menu().Action(CM_EXIT)->trigger();
     }},
    {"quit", [](MainFrame&) { QCoreApplication::quit(); }},
    // A request to quit closes every window in an order of Qt's own: the abort
    // box may be asked before the frame.
    {"quit-asking-the-abort-box-first", [](MainFrame&) { AbortBox()->close(); }},
};

const Interrupt kClosingInterrupts[] = {
    {"close-all-from-the-menu", [](MainFrame& f) { f.Menu().Action(CM_CLOSECHILDREN)->trigger(); }},
    {"close-all-command", [](MainFrame& f) { f.RouteCommand(CM_CLOSECHILDREN); }},
    {"printing-window-close-box",
     [](MainFrame& f) { qobject_cast<QMdiSubWindow*>(Printing(f)->parentWidget())->close(); }, 1},
    {"printing-window-close", [](MainFrame& f) { Printing(f)->CloseWindow(); }, 1},
    {"other-window-close-box",
     [](MainFrame& f) {
       qobject_cast<QMdiSubWindow*>(testing::MapWindowsOf(f).front()->parentWidget())->close();
     },
     1},
};

class EndingDuringAPrintJob : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    site_ = new TempSite;
    testing::WriteGeneratedSite(*site_, 200);
  }
  static void TearDownTestSuite() { delete site_; }

  // Runs the whole program: two map windows, then Print Map on the second with
  // `interrupt` during the job (or, `in_the_dialog`, while the print dialog is
  // open, which is then cancelled if still there); `afterwards` once Print Map
  // has returned, when the frame is still there.
  Ending RunProgram(const Interrupt& interrupt, std::function<void(MainFrame&)> afterwards,
                    bool in_the_dialog = false) {
    testing::ResetProgramGlobals();
    Ending ending;
    MapApplication app;
    QTimer::singleShot(0, [&] {
      auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
      testing::CloseAboutWindow(*frame);
      QTimer::singleShot(0, [&, frame] {
        for (int i = 0; i < 2; ++i) {
          testing::AnswerNewMap("index.htm", site_->Path());
          frame->NewMap();
        }
        ASSERT_EQ(testing::MapWindowsOf(*frame).size(), 2u);
        QPointer<MainFrame> alive(frame);
        if (in_the_dialog) {
          testing::AnswerNextModal([frame, &interrupt](QWidget* dialog) {
            QPointer<QWidget> open(dialog);
            interrupt.act(*frame);
            QCoreApplication::processEvents();
            if (open != nullptr && open->isVisible()) qobject_cast<QDialog*>(open.data())->reject();
          });
        } else {
          testing::DuringThePrintJob([frame, &interrupt] { interrupt.act(*frame); });
          testing::AnswerPrintDialog(testing::PrintChoice{});
        }
        frame->RouteCommand(CM_PRINTMAP);
        ending.pdf_pages = PdfPageCount(home_.File("map.pdf"));
        if (alive == nullptr) return;
        ending.map_windows_after_print = testing::MapWindowsOf(*frame).size();
        afterwards(*frame);
      });
    });
    ending.exit_code = app.Run();
    ending.main_window_gone = app.MainWindow() == nullptr;
    return ending;
  }

  void TearDown() override {
    EXPECT_TRUE(boxes_.Requests().empty()) << "no message on the way out";
    EXPECT_EQ(LinkNode::LiveCount(), 0) << "every map released";
    EXPECT_FALSE(PrintJobs::Running());
  }

  static TempSite* site_;
  TemporaryHome home_;
  MessageBoxRecorder boxes_;
};

TempSite* EndingDuringAPrintJob::site_ = nullptr;

TEST_F(EndingDuringAPrintJob, ExitDuringTheJobEndsTheProgramWithCodeZeroOnceItHasPrinted) {
  for (const Interrupt& interrupt : kEndingInterrupts) {
    SCOPED_TRACE(interrupt.name);
    const Ending ending = RunProgram(interrupt, [](MainFrame& frame) {
      // The program ends on its own; should it not, it is ended here.
      QTimer::singleShot(3000, &frame, [&frame] {
        ADD_FAILURE() << "the program goes on after the job";
        frame.Exit();
      });
    });
    EXPECT_GT(ending.pdf_pages, 1) << "the job printed every page";
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(ending.main_window_gone);
    EXPECT_EQ(LinkNode::LiveCount(), 0);
    QFile::remove(home_.File("map.pdf"));
  }
}

TEST_F(EndingDuringAPrintJob, CloseAllDuringTheJobClosesTheWindowsOnceItHasPrinted) {
  for (const Interrupt& interrupt : kClosingInterrupts) {
    SCOPED_TRACE(interrupt.name);
    int windows_later = -1;
    const Ending ending = RunProgram(interrupt, [&](MainFrame& frame) {
      const auto left = [&] { return static_cast<int>(testing::MapWindowsOf(frame).size()); };
      testing::WaitUntil([&] { return left() == interrupt.map_windows_left; }, 2000);
      windows_later = left();
      frame.Menu().Action(CM_EXIT)->trigger();
    });
    EXPECT_GT(ending.pdf_pages, 1) << "the job printed every page";
    EXPECT_GE(ending.map_windows_after_print, 1) << "the printing window stays for the job";
    EXPECT_EQ(windows_later, interrupt.map_windows_left) << "closed once the job was over";
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(ending.main_window_gone);
    QFile::remove(home_.File("map.pdf"));
  }
}

TEST_F(EndingDuringAPrintJob, ExitWhileThePrintDialogIsOpenEndsTheProgramWithoutPrinting) {
  for (const Interrupt& interrupt : kEndingInterrupts) {
    if (std::string(interrupt.name) == "quit-asking-the-abort-box-first") continue;
    SCOPED_TRACE(interrupt.name);
    const Ending ending = RunProgram(
        interrupt,
        [](MainFrame& frame) {
          QTimer::singleShot(3000, &frame, [&frame] {
            ADD_FAILURE() << "the program goes on after the dialog";
            frame.Exit();
          });
        },
        true);
    EXPECT_EQ(ending.pdf_pages, -1) << "nothing printed";
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(ending.main_window_gone);
  }
}

}  // namespace
}  // namespace veltrane
