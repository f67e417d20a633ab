// Which map window is active after a window of the program has opened and
// closed over the frame: always the one that was active before, tiled or
// maximised, so the next Save Map or Print Map acts on the map the user chose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "../crawl/crawl_test_support.h"
#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/message_box.h"
#include "print_dialog_answer.h"
#include "program_globals.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/map_view.h"
#include "ui/map_window/map_window.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/print/printer_font.h"
#include "ui/save/large_save.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

using testing::AnswerNextModal;
using testing::AnswerPrintDialog;
using testing::AnswerSaveDialog;
using testing::ClickButton;
using testing::PrintChoice;
using testing::WaitUntil;

// A shown main frame holding the input, with map windows opened by the frame's
// child creation.
struct Shell {
  testing::TemporaryHome home;
  Application application{"Veltrane"};
  // QPointer turns null by itself when the frame is destroyed, so the delete in the destructor is
  // harmless even if the frame has already gone.
  QPointer<MainFrame> frame;
  // In the order they were opened, so Layout::clicked can index it. The pointers do not own the
  // windows, which belong to their sub-windows in the frame.
  std::vector<MapWindow*> windows;

  explicit Shell(int count) {
    testing::ResetProgramGlobals();
    frame = testing::ShowMainFrame(application);
    frame->activateWindow();
    // HasActivation also asks that the frame be the program's active window, so the maps are
    // opened only after the wait for that.
    WaitUntil([this] { return QApplication::activeWindow() == frame; });
    for (int i = 0; i < count; ++i) windows.push_back(Open("map" + std::to_string(i) + ".htm"));
  }
  ~Shell() {
    // Windows closed during a test may still be waiting for their deferred deletion. It runs here,
    // while the frame and the application still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frame.data();
    // PrinterFont is a global and outlives the shell. Without this a font taken in one case would
    // carry over into the next.
    PrinterFont = DefaultPrinterFont();
  }

  MapWindow* Open(const std::string& home_page) {
    EXPECT_TRUE(frame->CreateChild(NewSmallMap(home_page)));
    return dynamic_cast<MapWindow*>(frame->ChildWindows().back());
  }
  static QMdiSubWindow* Sub(MapWindow* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
  }
  // The map window the user clicked: active, with the input in its view.
  void Click(MapWindow* window) {
    // The sub-window comes to the front first, and the click then goes to the view itself, so both
    // the active child and the keyboard focus are set.
    frame->ClientWindow()->setActiveSubWindow(Sub(window));
    QTest::mouseClick(window->View->viewport(), Qt::LeftButton);
  }
  // The map window a menu command now goes to, as the frame routes it.
  MapWindow* CommandTarget() const {
    // Climbs from the window that holds the focus to the first map window above it. If the focus
    // is nowhere, or in something outside a map window, the loop ends without a result and the
    // active MDI child decides.
    for (Window* w = WindowOf(QApplication::focusWidget()); w != nullptr; w = w->ParentWindow())
      if (auto* map = dynamic_cast<MapWindow*>(w)) return map;
    return dynamic_cast<MapWindow*>(frame->ActiveMdiChild());
  }
  // The three conditions can disagree, so all are needed. With map0 as the active sub-window but
  // the focus still in map1's view, for example, CommandTarget gives map1 and a save would write
  // the wrong map.
  bool HasActivation(MapWindow* window) const {
    return QApplication::activeWindow() == frame &&
           frame->ClientWindow()->activeSubWindow() == Sub(window) && CommandTarget() == window;
  }
};

QString TitleOf(MapWindow* window) {
  return window != nullptr ? window->windowTitle() : QStringLiteral("none");
}

// A window of the program that opens over the frame and is closed again.
struct Interlude {
  const char* name;
  // Opens the window and also closes it, so the caller can check the activation as soon as this
  // returns.
  std::function<void(Shell&)> run;
};

void AnswerOk(QWidget* modal) { ClickButton(modal, QStringLiteral("OK")); }

const Interlude kInterludes[] = {
    {"about",
     [](Shell& shell) {
       // Unlike the modal dialogs below, this window is still open when RouteCommand returns. It
       // is therefore looked for and answered afterwards instead of having its answer arranged
       // beforehand.
       shell.frame->RouteCommand(CM_ABOUT);
       QWidget* about = QApplication::activeWindow();
       WaitUntil([&] {
         about = QApplication::activeWindow();
         return about != nullptr && about != shell.frame;
       });
       // A failed ASSERT leaves only this lambda. The test that called it goes on to its own
       // checks.
       ASSERT_NE(about, nullptr);
       ClickButton(about, QStringLiteral("OK"));
     }},
    {"message-box",
     [](Shell& shell) {
       // The answer has to be arranged before the box opens, because MessageBox does not return
       // until the box is closed.
       AnswerNextModal(AnswerOk);
       MessageBox(QStringLiteral("Text"), QStringLiteral("Error"), MB_OK, shell.frame);
     }},
    {"new-map-cancelled",
     [](Shell& shell) {
       AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
       shell.frame->RouteCommand(CM_NEWMAP);
     }},
    {"new-map-ending-in-the-error-box",
     [](Shell& shell) {
       // The dialog, the progress window of the crawl, then the "Error" box.
       testing::TempSite site;
       // The new-map dialog and the error box each need an answer, both arranged before the
       // command. The site is a local of this lambda, so its directory lasts until the command has
       // finished.
       testing::AnswerNewMap("missing.htm", site.Path());
       AnswerNextModal(AnswerOk);
       shell.frame->RouteCommand(CM_NEWMAP);
     }},
    {"printer-font-cancelled",
     [](Shell& shell) {
       AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
       shell.frame->RouteCommand(CM_PRINTERFONT);
     }},
    {"printer-font-chosen",
     [](Shell& shell) {
       AnswerNextModal(AnswerOk);
       shell.frame->RouteCommand(CM_PRINTERFONT);
     }},
    {"print-dialog-cancelled",
     [](Shell& shell) {
       PrintChoice cancel;
       // A PrintChoice left at its defaults lets the job go ahead, as in the next entry, so
       // cancelling has to be asked for.
       cancel.Cancel = true;
       AnswerPrintDialog(cancel);
       shell.frame->RouteCommand(CM_PRINTMAP);
     }},
    {"print-job-with-its-box",
     [](Shell& shell) {
       AnswerPrintDialog(PrintChoice{});
       shell.frame->RouteCommand(CM_PRINTMAP);
     }},
    {"large-save-question-then-progress",
     [](Shell& shell) {
       AnswerNextModal(AnswerOk);
       // The callback writes no file. It only reports 2 as written, the same amount that was
       // announced to RunSave, so the progress window runs to its end.
       RunSave(
           QStringLiteral("big.txt"), 2, shell.frame,
           [](WriteProgress* progress) { return progress->Written(2); }, 1);
     }},
    {"save-dialog-cancelled",
     [](Shell& shell) {
       AnswerSaveDialog(QString());
       shell.frame->RouteCommand(CM_SAVEMAP);
     }},
    {"save-then-the-update-box",
     [](Shell& shell) {
       // The first answer goes to the save dialog and the second to the box that comes up after
       // the file has been written.
       AnswerSaveDialog(QStringLiteral("saved"));
       AnswerNextModal(AnswerOk);
       shell.frame->RouteCommand(CM_SAVEMAP);
     }},
};

// How the map windows stand, and which of them the user clicked.
struct Layout {
  const char* name;
  int windows;
  // An index into Shell::windows counted from 0, so it must stay below `windows`. With 3 and 1 the
  // maps are map0 to map2 and the user clicks map1.
  int clicked;
  // When false no tile command is given, and the windows stay maximised as they were opened.
  bool tiled;
};

// The clicked window is never the one opened last, so handing the activation to the newest window
// would fail. With three windows the middle one also differs from the first.
const Layout kLayouts[] = {
    {"two-tiled-left-clicked", 2, 0, true},
    {"three-tiled-middle-clicked", 3, 1, true},
    {"two-maximised-first-in-front", 2, 0, false},
    {"three-maximised-middle-in-front", 3, 1, false},
};

// Runs each of the eleven interludes in each of the four layouts, 44 cases in all. Every case has
// a shell of its own, so nothing left by one window can affect the next.
TEST(MapWindowActivation, AWindowThatClosesGivesTheActivationBackToTheMapWindowThatHadIt) {
  for (const Layout& layout : kLayouts) {
    for (const Interlude& interlude : kInterludes) {
      SCOPED_TRACE(std::string(layout.name) + " / " + interlude.name);
      Shell shell(layout.windows);
      if (layout.tiled) shell.frame->RouteCommand(CM_TILECHILDREN);
      MapWindow* chosen = shell.windows[layout.clicked];
      shell.Click(chosen);
      // The precondition of the check below: if the chosen window did not have the activation
      // beforehand, finding it there afterwards would prove nothing.
      ASSERT_TRUE(WaitUntil([&] { return shell.HasActivation(chosen); }));
      interlude.run(shell);
      // Polls, since focus and activation may come back only with events still queued when the
      // interlude returns. EXPECT rather than ASSERT lets the remaining cases run after a failure.
      EXPECT_TRUE(WaitUntil([&] { return shell.HasActivation(chosen); }, 1000))
          << "active: "
          << TitleOf(dynamic_cast<MapWindow*>(shell.frame->ActiveMdiChild())).toStdString()
          << ", commands go to: " << TitleOf(shell.CommandTarget()).toStdString();
      // The layout must survive too: a tiled window stays tiled and a maximised one stays
      // maximised.
      EXPECT_EQ(shell.Sub(chosen)->isMaximized(), !layout.tiled);
    }
  }
}

// A file that cannot be opened reads as empty, so a save that never happened fails the caller's
// search for the home page.
QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MapWindowActivation, AfterPrintingTheNextSaveMapSavesTheMapThatWasPrinted) {
  for (const bool tiled : {true, false}) {
    SCOPED_TRACE(tiled ? "tiled" : "maximised");
    Shell shell(2);
    if (tiled) shell.frame->RouteCommand(CM_TILECHILDREN);
    // map1 was opened last, so map0 becomes the target only through this click.
    shell.Click(shell.windows[0]);
    AnswerPrintDialog(PrintChoice{});
    shell.frame->RouteCommand(CM_PRINTMAP);
    // The result is left unchecked because the saved file below is the real test. The wait only
    // gives the activation time to settle.
    WaitUntil([&] { return shell.HasActivation(shell.windows[0]); }, 1000);
    testing::MessageBoxRecorder boxes;
    AnswerSaveDialog(QStringLiteral("after-print"));
    shell.frame->RouteCommand(CM_SAVEMAP);
    const QByteArray saved = Contents(shell.home.File(QStringLiteral("after-print.txt")));
    // The line breaks on both sides make the home page match as a whole line, not as part of a
    // longer path.
    EXPECT_TRUE(saved.contains("\r\nmap0.htm\r\n")) << saved.toStdString();
  }
}

}  // namespace
}  // namespace veltrane
