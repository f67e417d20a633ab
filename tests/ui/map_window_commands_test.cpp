// Save Map and Print Map as the user gives them, from the frame's menu to the
// active map window, and the commands that close windows given during a job.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "during_the_event_loop.h"
#include "message_box_recorder.h"
#include "pdf_pages.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/print_jobs.h"
#include "platform/printer.h"
#include "print_dialog_answer.h"
#include "save_dialog_answer.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/map_window.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

using testing::AnswerPrintDialog;
using testing::AnswerSaveDialog;
using testing::MessageBoxRecorder;
using testing::PdfText;
using testing::PrintChoice;
using testing::TemporaryHome;

// A shown main frame with its About window closed.
struct Shell {
  // Members are destroyed in reverse order, so the temporary home outlives the application, and
  // both outlive the frame, which the destructor body deletes.
  TemporaryHome home;
  Application application{"Veltrane"};
  // Some tests try to close the frame in the middle of a job. The QPointer shows whether it was
  // destroyed, and keeps the destructor from deleting it twice.
  QPointer<MainFrame> frame;

  Shell() { frame = testing::ShowMainFrame(application); }
  ~Shell() {
    // Deletions left behind by closed windows run now, before the frame that holds those windows
    // is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frame.data();
  }

  // A map window, made by the frame's child creation, for a small map whose
  // home page is `home_page`.
  MapWindow* Open(const std::string& home_page) {
    EXPECT_TRUE(frame->CreateChild(NewSmallMap(home_page)));
    return dynamic_cast<MapWindow*>(frame->ChildWindows().back());
  }
  void Activate(MapWindow* window) { frame->ClientWindow()->setActiveSubWindow(Sub(window)); }
  // The map window is the widget inside the MDI sub-window. The result is null if its parent is
  // not a sub-window.
  static QMdiSubWindow* Sub(MapWindow* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
  }
};

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MapWindowCommands, SaveMapWritesTheActiveWindowsMap) {
  Shell shell;
  // Two windows with different home pages, so the text of a saved file tells which map it came
  // from.
  MapWindow* first = shell.Open("first.htm");
  MapWindow* second = shell.Open("second.htm");
  MessageBoxRecorder boxes;
  shell.Activate(first);
  // The name is given without an extension, and the file is then found as one.txt.
  AnswerSaveDialog("one");
  EXPECT_TRUE(shell.frame->RouteCommand(CM_SAVEMAP));
  shell.Activate(second);
  AnswerSaveDialog("two");
  EXPECT_TRUE(shell.frame->RouteCommand(CM_SAVEMAP));
  const QByteArray one = Contents(shell.home.File("one.txt"));
  const QByteArray two = Contents(shell.home.File("two.txt"));
  EXPECT_TRUE(one.contains("\r\nfirst.htm\r\n")) << one.toStdString();
  // Each file must also lack the other's home page. Otherwise a save that wrote both maps would
  // pass.
  EXPECT_FALSE(one.contains("second.htm"));
  EXPECT_TRUE(two.contains("\r\nsecond.htm\r\n")) << two.toStdString();
  EXPECT_FALSE(two.contains("first.htm"));
  // One box for each of the two saves, both caught by the recorder.
  EXPECT_EQ(boxes.Requests().size(), 2u);
}

TEST(MapWindowCommands, PrintMapPrintsTheActiveWindowsMapAndEnablesItAgain) {
  Shell shell;
  MapWindow* first = shell.Open("first.htm");
  MapWindow* second = shell.Open("second.htm");
  shell.Activate(first);
  // Starts as false so that the test fails if the hook below never runs.
  bool disabled_during_job = false;
  // Set up before the command because the job runs inside RouteCommand. Afterwards the sub-window
  // is enabled again and its state during the job can no longer be seen.
  testing::DuringThePrintJob([&] { disabled_during_job = !shell.Sub(first)->isEnabled(); });
  AnswerPrintDialog(PrintChoice{});
  MessageBoxRecorder boxes;
  EXPECT_TRUE(shell.frame->RouteCommand(CM_PRINTMAP));
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_TRUE(disabled_during_job);
  // Qt disables the children of a disabled widget along with it, so both the sub-window and the
  // map window inside it are checked for being usable again.
  EXPECT_TRUE(shell.Sub(first)->isEnabled());
  EXPECT_TRUE(first->isEnabled());
  EXPECT_TRUE(second->isEnabled());
  const QString text = PdfText(shell.home.File("map.pdf"));
  EXPECT_TRUE(text.contains("first.htm")) << text.toStdString();
  EXPECT_FALSE(text.contains("second.htm"));
}

TEST(MapWindowCommands, CommandsThatCloseTheWindowWaitForTheJob) {
  struct Case {
    const char* name;
    // Takes both the shell and the printing window, since some of these ways go through the frame
    // and others through the window alone.
    std::function<void(Shell&, MapWindow*)> close;
  };
  const std::vector<Case> cases = {
      {"close-all", [](Shell& s, MapWindow*) { s.frame->RouteCommand(CM_CLOSECHILDREN); }},
      {"exit", [](Shell& s, MapWindow*) { s.frame->RouteCommand(CM_EXIT); }},
      {"frame-close-box", [](Shell& s, MapWindow*) { s.frame->close(); }},
      {"window-close-box", [](Shell&, MapWindow* w) { Shell::Sub(w)->close(); }},
      {"window-close", [](Shell&, MapWindow* w) { w->CloseWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    // QPointers, so that a window destroyed during the job is seen as null and is not used through
    // a dangling pointer.
    QPointer<MapWindow> printing = shell.Open("printing.htm");
    QPointer<MapWindow> other = shell.Open("other.htm");
    shell.Activate(printing);
    bool tried = false;
    // This runs while RouteCommand is still printing, so the close request arrives in the middle
    // of the job.
    testing::DuringThePrintJob([&] {
      c.close(shell, printing);
      // Let queued closes and deletions run while the job is still going.
      QCoreApplication::processEvents();
      tried = true;
    });
    AnswerPrintDialog(PrintChoice{});
    MessageBoxRecorder boxes;
    EXPECT_TRUE(shell.frame->RouteCommand(CM_PRINTMAP));
    // Without this the case would pass even if the hook never ran and no close was ever tried.
    ASSERT_TRUE(tried);
    // These two are ASSERTs because the lines below use both pointers.
    ASSERT_FALSE(printing.isNull());
    ASSERT_FALSE(shell.frame.isNull());
    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_TRUE(PdfText(shell.home.File("map.pdf")).contains("printing.htm"));
    // Once the job is over, the window closes as usual.
    EXPECT_TRUE(printing->CanClose());
    // CanClose only asks and leaves the windows open. CloseChildren then closes them, and both
    // must be gone when it returns, with no further turn of the event loop.
    EXPECT_TRUE(shell.frame->CanClose());
    EXPECT_TRUE(shell.frame->CloseChildren());
    EXPECT_TRUE(printing.isNull());
    EXPECT_TRUE(other.isNull());
  }
}

TEST(MapWindowCommands, PrintMapDuringAJobIsRefusedWithAMessage) {
  Shell shell;
  MapWindow* printing = shell.Open("printing.htm");
  MapWindow* other = shell.Open("other.htm");
  shell.Activate(printing);
  std::vector<MessageBoxRequest> during;
  testing::DuringThePrintJob([&] {
    // This recorder lives only as long as the hook, so it holds just the boxes shown during the
    // job. Its requests are copied out before it goes.
    MessageBoxRecorder boxes;
    shell.frame->RouteCommand(CM_PRINTMAP);  // the same window, disabled but active
    // The second window is not the one being printed, so its refusal shows that the running job
    // blocks printing for the whole program and not just for its own window.
    shell.Activate(other);
    shell.frame->RouteCommand(CM_PRINTMAP);
    during = boxes.Requests();
  });
  AnswerPrintDialog(PrintChoice{});
  // The refused commands must not harm the job they interrupted: it still finishes, and its PDF
  // holds the first map and nothing of the other.
  EXPECT_TRUE(shell.frame->RouteCommand(CM_PRINTMAP));
  ASSERT_EQ(during.size(), 2u);
  for (const MessageBoxRequest& box : during)
    EXPECT_EQ(box.Text, "Another document is being printed. Try again when it is done.");
  const QString text = PdfText(shell.home.File("map.pdf"));
  EXPECT_TRUE(text.contains("printing.htm"));
  EXPECT_FALSE(text.contains("other.htm"));
}

}  // namespace
}  // namespace veltrane
