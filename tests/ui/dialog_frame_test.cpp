// The program's dialogs under a window manager: each keeps its size and offers
// no maximise, and a minimised modal dialog comes back when the frame does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "during_the_event_loop.h"
#include "modal_helper.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/print_abort_dialog.h"
#include "print_dialog_answer.h"
#include "program_globals.h"
#include "started_program.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/map_window.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/print/printer_font.h"
#include "ui/save/large_save.h"
#include "ui/save/save_progress_window.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

using testing::AnswerNextModal;
using testing::WaitUntil;

// A shown main frame with one map window.
struct Shell {
  // Members are built in this order and destroyed in reverse, so the temporary home is there
  // before the application starts and outlasts it.
  testing::TemporaryHome home;
  Application application{"Veltrane"};
  QPointer<MainFrame> frame;

  Shell() {
    testing::ResetProgramGlobals();
    frame = testing::ShowMainFrame(application);
    auto map = std::make_unique<SiteMap>();
    BuildMap(*map, SmallTree());
    EXPECT_TRUE(frame->CreateChild(std::move(map)));
  }
  ~Shell() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frame.data();
    PrinterFont = DefaultPrinterFont();
  }
};

// What a dialog offers the window manager, taken while it is shown.
struct Offered {
  bool seen = false;
  bool maximise_button = true;
  bool fixed_size = false;
  bool size_grip = true;
};

Offered Look(QWidget* dialog) {
  Offered offered;
  offered.seen = true;
  offered.maximise_button = dialog->windowFlags() & Qt::WindowMaximizeButtonHint;
  offered.fixed_size = dialog->minimumSize() == dialog->size() &&
                       dialog->maximumSize() == dialog->size() && !dialog->size().isEmpty();
  auto* qt_dialog = qobject_cast<QDialog*>(dialog);
  offered.size_grip = qt_dialog != nullptr && qt_dialog->isSizeGripEnabled();
  return offered;
}

// Looks at the next modal dialog, then closes it with Escape.
void LookAtNextModal(Offered& offered) {
  // This must be armed before the dialog opens, because the opening call returns only once the
  // dialog is closed. `offered` is held by reference and must live until then.
  AnswerNextModal([&offered](QWidget* modal) {
    offered = Look(modal);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
}

struct DialogCase {
  const char* name;
  std::function<void(Shell&, Offered&)> open_and_look;
};

const DialogCase kDialogs[] = {
    {"new-map",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       shell.frame->RouteCommand(CM_NEWMAP);
     }},
    {"message-box",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       MessageBox(QStringLiteral("Text"), QStringLiteral("Error"), MB_OK, shell.frame);
     }},
    {"yes-no-box",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       MessageBox(QStringLiteral("Error code = -1. Continue?"), QStringLiteral("Application Error"),
                  MB_YESNO, shell.frame);
     }},
    {"printer-font",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       shell.frame->RouteCommand(CM_PRINTERFONT);
     }},
    {"save-map",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       shell.frame->RouteCommand(CM_SAVEMAP);
     }},
    {"print-dialog",
     [](Shell& shell, Offered& offered) {
       LookAtNextModal(offered);
       shell.frame->RouteCommand(CM_PRINTMAP);
     }},
    {"save-progress",
     [](Shell& shell, Offered& offered) {
       // The progress window is not the modal answered here: this closes a box by its OK button,
       // and the window itself is examined from the callback while RunSave is at work.
       AnswerNextModal([](QWidget* box) { testing::ClickButton(box, "OK"); });
       RunSave(
           QStringLiteral("big.txt"), 2, shell.frame,
           [&offered](WriteProgress* progress) {
             offered = Look(dynamic_cast<SaveProgressWindow*>(progress));
             return true;
           },
           1);
     }},
    {"print-job-box",
     [](Shell& shell, Offered& offered) {
       // The box is looked for once, on the first event loop turn during the job. If none is
       // visible then, `seen` stays false and the case fails. Both helpers are armed before the
       // command that needs them.
       testing::DuringThePrintJob([&offered] {
         for (QWidget* widget : QApplication::topLevelWidgets())
           if (auto* box = qobject_cast<PrintAbortDialog*>(widget); box && box->isVisible())
             offered = Look(box);
       });
       testing::AnswerPrintDialog(testing::PrintChoice{});
       shell.frame->RouteCommand(CM_PRINTMAP);
     }},
};

TEST(DialogFrame, EveryDialogKeepsItsSizeAndOffersNoMaximise) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    Shell shell;
    Offered offered;
    c.open_and_look(shell, offered);
    ASSERT_TRUE(offered.seen);
    EXPECT_FALSE(offered.maximise_button);
    EXPECT_TRUE(offered.fixed_size) << "a window manager offers no resizing and no maximising";
    EXPECT_FALSE(offered.size_grip);
  }
}

TEST(DialogFrame, AMinimisedModalDialogComesBackWithTheFrame) {
  // A window manager may minimise the frame along with its dialog; the frame
  // takes no input while the dialog runs, so the dialog must come back with it.
  struct Case {
    const char* name;
    std::function<void(MainFrame&)> bring_back_the_frame;
  };
  const Case cases[] = {
      {"frame-activated", [](MainFrame& frame) { frame.activateWindow(); }},
      // Minimised alone, the dialog comes back at once: the frame on screen
      // takes no click while it waits for the dialog.
      {"frame-left-on-screen", [](MainFrame&) {}},
      {"frame-restored",
       [](MainFrame& frame) {
         frame.showMinimized();
         frame.showMaximized();
         frame.activateWindow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    bool came_back = false;
    AnswerNextModal([&](QWidget* dialog) {
      dialog->showMinimized();
      WaitUntil([dialog] { return dialog->isMinimized(); }, 1000);
      c.bring_back_the_frame(*shell.frame);
      came_back = WaitUntil(
          [dialog] {
            return !dialog->isMinimized() && dialog->isVisible() &&
                   QApplication::activeWindow() == dialog;
          },
          1000);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    shell.frame->RouteCommand(CM_NEWMAP);
    EXPECT_TRUE(came_back);
  }
}

TEST(DialogFrame, TheSaveDialogLeavesNoSettingsOfQtBehind) {
  // Qt's save dialog keeps its history and last folder in the user's settings
  // (~/.config/QtProject.conf); nothing of a run is kept for the next one.
  testing::TemporaryHome config;
  const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.Path().toLocal8Bit());
  {
    Shell shell;
    Offered offered;
    LookAtNextModal(offered);
    shell.frame->RouteCommand(CM_SAVEMAP);
    EXPECT_TRUE(offered.seen);
    LookAtNextModal(offered);
    shell.frame->RouteCommand(CM_PRINTERFONT);
  }
  if (old_config.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", old_config);
  }
  EXPECT_EQ(QDir(config.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

TEST(DialogFrame, AMinimisedAboutWindowComesBackWithTheFrame) {
  // The frame is disabled while the About window is open.
  Shell shell;
  // Unlike the modal dialogs above, this command returns with its window still open, so the steps
  // follow in plain sequence.
  shell.frame->RouteCommand(CM_ABOUT);
  QWidget* about = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    about = QApplication::activeWindow();
    // The frame may still be the active window at first, so the wait goes on until another one is.
    return about != nullptr && about != shell.frame;
  }));
  about->showMinimized();
  ASSERT_TRUE(WaitUntil([about] { return about->isMinimized(); }, 1000));
  shell.frame->activateWindow();
  EXPECT_TRUE(WaitUntil(
      [about] { return !about->isMinimized() && QApplication::activeWindow() == about; }, 1000));
  testing::ClickButton(about, "OK");
  // Closing the About window must also give the frame its input back.
  EXPECT_TRUE(WaitUntil([&] { return shell.frame->isEnabled(); }));
}

}  // namespace
}  // namespace veltrane
