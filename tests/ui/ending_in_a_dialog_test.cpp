// Exit or a request to quit while one of the program's modal dialogs is open:
// the dialog ends as if cancelled and the program ends with code 0. The frame
// that owns the dialog used to be destroyed inside the dialog's own loop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "generated_site.h"
#include "message_box_recorder.h"
#include "platform/command_ids.h"
#include "program_globals.h"
#include "started_program.h"
#include "temporary_home.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;
using testing::TemporaryHome;
using testing::TempSite;

struct Dialog {
  const char* name;
  int command;  // the command that opens it, given with a map window open
};

const Dialog kDialogs[] = {
    {"new-map", CM_NEWMAP},
    {"printer-font", CM_PRINTERFONT},
    {"save-map", CM_SAVEMAP},
    {"print-map", CM_PRINTMAP},
};

struct Ending {
  const char* name;
  std::function<void(MainFrame&)> act;
  // Whether the program ends; else the dialog stays until it is answered and
  // the map window whose command runs it stays too.
  bool ends = true;
};

const Ending kEndings[] = {
    {"exit-command", [](MainFrame& f) { f.RouteCommand(CM_EXIT); }},
    {"exit-from-the-menu", [](MainFrame& f) { f.Menu().Action(CM_EXIT)->trigger(); }},
    {"frame-close", [](MainFrame& f) { f.close(); }},
    {"quit", [](MainFrame&) { QCoreApplication::quit(); }},
    {"close-all", [](MainFrame& f) { f.RouteCommand(CM_CLOSECHILDREN); }, false},
    {"map-window-close", [](MainFrame& f) { testing::MapWindowsOf(f).front()->CloseWindow(); },
     false},
};

TEST(EndingInADialog, TheDialogEndsAndTheProgramEndsWithCodeZero) {
  TemporaryHome home;
  TempSite site;
  testing::WriteGeneratedSite(site, 20);
  MessageBoxRecorder boxes;
  for (const Dialog& dialog : kDialogs)
    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(::testing::Message() << dialog.name << ", " << ending.name);
      testing::ResetProgramGlobals();
      MapApplication app;
      bool dialog_shown = false;
      int map_windows_after = -1;
      QTimer::singleShot(0, [&] {
        auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
        testing::CloseAboutWindow(*frame);
        QTimer::singleShot(0, [&, frame] {
          testing::AnswerNewMap("index.htm", site.Path());
          frame->NewMap();
          ASSERT_EQ(testing::MapWindowsOf(*frame).size(), 1u);
          testing::AnswerNextModal([&](QWidget* modal) {
            dialog_shown = true;
            QPointer<QWidget> open(modal);
            ending.act(*frame);
            // Should the dialog still be there, once events were handled, it is cancelled.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (open != nullptr && open->isVisible()) {
              EXPECT_FALSE(ending.ends) << "the dialog stayed open";
              qobject_cast<QDialog*>(open.data())->reject();
            }
          });
          QPointer<MainFrame> alive(frame);
          frame->RouteCommand(dialog.command);
          if (alive == nullptr || !frame->isVisible()) return;
          map_windows_after = static_cast<int>(testing::MapWindowsOf(*frame).size());
          if (!ending.ends) frame->Menu().Action(CM_EXIT)->trigger();
        });
      });
      QTimer guard;  // should the program not end, it is ended here
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the program goes on";
        if (app.MainWindow() != nullptr) app.MainWindow()->Widget()->close();
      });
      guard.start(5000);
      EXPECT_EQ(app.Run(), 0);
      EXPECT_TRUE(dialog_shown);
      if (ending.ends) {
        EXPECT_EQ(map_windows_after, -1) << "the program was on its way out";
      } else if (dialog.command == CM_SAVEMAP || dialog.command == CM_PRINTMAP) {
        EXPECT_EQ(map_windows_after, 1) << "the window of the running command stays";
      }
      EXPECT_EQ(app.MainWindow(), nullptr);
      EXPECT_EQ(LinkNode::LiveCount(), 0);
      EXPECT_TRUE(boxes.Requests().empty());
    }
}

}  // namespace
}  // namespace veltrane
