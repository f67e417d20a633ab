/*
 * Runs the main frame through start-up, the About window, menu commands and shutdown, and checks
 * the state of the Qt widgets after each step. The StartedProgram fixture calls InitInstance but
 * not Run, so a test body begins with the About window open and the frame disabled; a test that
 * needs a usable frame first presses OK and waits for the window to go. The Program tests call
 * Run, which returns only when the program ends, so steps to be taken meanwhile are queued
 * beforehand with zero-delay timers or a modal answer. Message boxes go to a recorder with a
 * preset answer, which must exist before anything asks.
 */
#include "ui/frame/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/resources.h"
#include "ui/frame/about_window.h"
#include "ui/frame/backdrop_bitmap.h"
#include "ui/frame/map_application.h"
#include "ui/new_map/new_map_dialog.h"
#include "ui/new_map/new_map_fields.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

// Finds the window by its dynamic type and returns null when none is open. AboutClosed waits for
// that null, while PressOk needs a real window because it dereferences its argument at once.
AboutWindow* OpenAboutOf(MainFrame* frame) {
  for (Window* child : frame->ChildWindows())
    if (auto* about = dynamic_cast<AboutWindow*>(child)) return about;
  return nullptr;
}

// A fatal assertion in a helper returns from the helper only, so a missing button is recorded as a
// failure but the calling test carries on.
void PressOk(AboutWindow* about) {
  auto* ok = qobject_cast<QPushButton*>(about->Control(AboutWindow::kOkButtonId));
  ASSERT_NE(ok, nullptr);
  ok->click();
}

class StartedProgram : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the bodies use frame_ without
  // checking it for null.
  void SetUp() override {
    app_.InitInstance();
    frame_ = dynamic_cast<MainFrame*>(app_.MainWindow());
    ASSERT_NE(frame_, nullptr);
  }
  // Runs the event loop until the About window is gone.
  bool AboutClosed() {
    // The lookup starts from the frame on each poll and keeps no About pointer, because that
    // window may be destroyed while the loop runs.
    return testing::WaitUntil([this] { return OpenAboutOf(frame_) == nullptr; });
  }

  MapApplication app_;
  // Borrowed from app_, so it is good only as long as the application keeps its main window.
  MainFrame* frame_ = nullptr;
};

TEST_F(StartedProgram, FrameIsTitledMaximisedWithIconBackdropAndMenu) {
  EXPECT_EQ(app_.Name(), "Veltrane");
  EXPECT_EQ(frame_->windowTitle(), "Veltrane");
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_TRUE(frame_->isMaximized());
  EXPECT_FALSE(frame_->windowIcon().isNull());
  EXPECT_FALSE(BackdropBitmap.IsNull());
  // Positions count from zero: File is 0, Search is 1 and Window is 2.
  EXPECT_EQ(frame_->ChildMenuPos(), 2) << "the Window popup, after Search";
  ASSERT_NE(frame_->ClientWindow(), nullptr);
  QStringList popups;
  for (QAction* action : frame_->menuBar()->actions()) popups << action->text();
  EXPECT_EQ(popups, (QStringList{"&File", "&Search", "&Window", "&Help"}));
  QStringList file_items;
  // Separators are written as "-" so that the comparison also fixes where the groups of the File
  // menu divide.
  for (QAction* action : frame_->Menu().Popup(0)->actions())
    file_items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(file_items, (QStringList{"&New Map ...", "&Save Map", "-", "&Print Map...",
                                     "Select Printer Font...", "-", "E&xit"}));
}

TEST_F(StartedProgram, RestoringTheMaximisedFrameKeepsItOnTheScreen) {
  // A window manager draws its title bar and borders around the frame, so the
  // restored frame keeps room for them on every side.
  ASSERT_TRUE(frame_->isMaximized());
  const QRect screen = frame_->screen()->availableGeometry();
  // Takes a twentieth off each side. On a 1920 by 1080 screen that is 96 pixels left and right and
  // 54 at top and bottom, leaving 1728 by 972 for the frame with its borders.
  const QRect room = screen.adjusted(screen.width() / 20, screen.height() / 20,
                                     -screen.width() / 20, -screen.height() / 20);
  frame_->showNormal();
  // The window system may apply the change of state later, so the geometry is read only once the
  // frame has stopped being maximised.
  ASSERT_TRUE(testing::WaitUntil([this] { return !frame_->isMaximized(); }));
  const QRect restored = frame_->frameGeometry();
  EXPECT_TRUE(room.contains(restored))
      << "restored to " << restored.x() << "," << restored.y() << " " << restored.width() << "x"
      << restored.height() << " on " << screen.width() << "x" << screen.height();
}

TEST_F(StartedProgram, CommandStatesAtStartUp) {
  const std::pair<int, MenuState> expected[] = {
      {CM_NEWMAP, MenuState::Enabled},         {CM_SAVEMAP, MenuState::Grayed},
      {CM_PRINTMAP, MenuState::Grayed},        {CM_PRINTERFONT, MenuState::Enabled},
      {CM_EXIT, MenuState::Enabled},           {CM_TILECHILDREN, MenuState::Grayed},
      {CM_CASCADECHILDREN, MenuState::Grayed}, {CM_ARRANGEICONS, MenuState::Grayed},
      {CM_CLOSECHILDREN, MenuState::Grayed},   {CM_ABOUT, MenuState::Enabled},
  };
  // Checks each command twice, in the frame's own record of the state and in the QAction the user
  // meets, so that the two cannot drift apart.
  for (const auto& [id, state] : expected) {
    EXPECT_EQ(frame_->MenuItemState(id), state) << id;
    EXPECT_EQ(frame_->Menu().Action(id)->isEnabled(), state == MenuState::Enabled) << id;
  }
}

TEST_F(StartedProgram, AboutIsOpenAboveTheDisabledFrameUntilOk) {
  AboutWindow* about = OpenAboutOf(frame_);
  ASSERT_NE(about, nullptr);
  // The About window counts among the frame's children although it is not an MDI child.
  EXPECT_EQ(frame_->ChildWindowCount(), 1);
  EXPECT_FALSE(about->IsMdiChild());
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isWindow());
  EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
  // Kept above the frame by the window manager: a dialog-type window whose
  // transient parent is the frame.
  EXPECT_EQ(about->windowType(), Qt::Dialog);
  // Qt gives a widget a window handle only once its native window exists, so this is checked
  // before the handle is followed.
  ASSERT_NE(about->windowHandle(), nullptr);
  EXPECT_EQ(about->windowHandle()->transientParent(), frame_->windowHandle());
  EXPECT_EQ(about->geometry(), QRect(170, 45, 300, 390));
  EXPECT_TRUE(about->isEnabled());
  auto* ok = qobject_cast<QPushButton*>(about->Control(401));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  // The button is centred, 110 + 80 + 110 making the window's 300, and its lower edge at 380
  // leaves 10 pixels below.
  EXPECT_EQ(ok->geometry(), QRect(110, 350, 80, 30));
  EXPECT_TRUE(ok->isDefault());

  // The menu bar and client area follow the frame, since Qt disables child widgets with their
  // parent. The About window is a window in its own right and stays enabled, or nobody could press
  // OK.
  EXPECT_FALSE(frame_->isEnabled());
  EXPECT_FALSE(frame_->menuBar()->isEnabled());
  EXPECT_FALSE(frame_->ClientWindow()->isEnabled());

  PressOk(about);
  ASSERT_TRUE(AboutClosed());
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_TRUE(frame_->menuBar()->isEnabled());
  EXPECT_EQ(frame_->ChildWindowCount(), 0);
}

TEST_F(StartedProgram, AboutCommandOpensTheSameWindowAgainWithTheSameEffect) {
  // Start-up has already opened one About window, which must go first so that the lookups below
  // find the one the command made.
  PressOk(OpenAboutOf(frame_));
  ASSERT_TRUE(AboutClosed());
  for (int round = 0; round < 2; ++round) {
    frame_->Menu().Action(CM_ABOUT)->trigger();
    AboutWindow* about = OpenAboutOf(frame_);
    ASSERT_NE(about, nullptr) << round;
    EXPECT_EQ(about->geometry(), QRect(170, 45, 300, 390));
    EXPECT_FALSE(frame_->isEnabled());
    EXPECT_EQ(frame_->MenuItemState(CM_ABOUT), MenuState::Enabled);  // the state is untouched
    PressOk(about);
    ASSERT_TRUE(AboutClosed());
    EXPECT_TRUE(frame_->isEnabled());
  }
}

TEST_F(StartedProgram, AboutShowsItsPicture) {
  AboutWindow* about = OpenAboutOf(frame_);
  ASSERT_NE(about, nullptr);
  // QImage compares formats as well as pixels, so the grab is brought to RGB32, the format the
  // loaded picture must have. A display scale other than 1 would make the grab larger and fail the
  // size check below.
  const QImage shown = about->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage picture = resources::LoadBitmap(QStringLiteral("ABOUTBX")).Image;
  ASSERT_EQ(shown.size(), QSize(300, 390));
  // Above the OK button the window is the picture, pixel for pixel.
  EXPECT_EQ(shown.copy(0, 0, 300, 350), picture.copy(0, 0, 300, 350));
}

// A window that cannot be made: the About window whose construction failed.
class FailingAbout : public AboutWindow {
 public:
  // The status is set after the base constructor has finished, so MakeWindow is handed a fully
  // built window that carries an error.
  explicit FailingAbout(Window* parent) : AboutWindow(parent) { SetStatus(kErrorInvalidWindow); }
};

TEST_F(StartedProgram, AboutThatCannotBeMadeIsReportedAndLeavesTheFrameEnabled) {
  // The frame has to be enabled again before the failing attempt, or the check at the end could
  // not tell whether that attempt had disabled it.
  PressOk(OpenAboutOf(frame_));
  ASSERT_TRUE(AboutClosed());
  // Yes answers the "Continue?" question, which is why EndRequested must still be false at the
  // end.
  testing::MessageBoxRecorder boxes(IDYES);
  EXPECT_FALSE(app_.MakeWindow(new FailingAbout(frame_)));
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Caption, "Application Error");
  EXPECT_EQ(boxes.Requests()[0].Text, "Error code = -1. Continue?");
  EXPECT_EQ(boxes.Requests()[0].Owner, frame_);
  EXPECT_TRUE(frame_->isEnabled());
  // Zero shows that the failed window was also taken off the frame's list of children.
  EXPECT_EQ(frame_->ChildWindowCount(), 0);
  EXPECT_FALSE(app_.EndRequested());
}

TEST(Program, ExitWithMapWindowsOpenAsksNothingAndEndsWithCodeZero) {
  MapApplication app;
  testing::MessageBoxRecorder boxes;
  bool map_windows_gone = false;
  // Queued before Run, so it fires from the event loop, when the main window is there to be found.
  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
    PressOk(OpenAboutOf(frame));
    // A second timer lets the loop turn once more after the OK click. The frame pointer is
    // captured by value because the outer lambda has returned by then.
    QTimer::singleShot(0, [&, frame] {
      for (int i = 0; i < 2; ++i) app.MakeWindow(new testing::StandInMapWindow(frame, "map"));
      // The front child must be a map window here, which needs the About window to have left the
      // list already.
      auto* first = frame->ChildWindows().front()->Widget();
      QObject::connect(first, &QObject::destroyed, [&] { map_windows_gone = true; });
      frame->Menu().Action(CM_EXIT)->trigger();
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(map_windows_gone);
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_EQ(app.MainWindow(), nullptr);
  EXPECT_TRUE(BackdropBitmap.IsNull());
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
}

TEST(Program, ClosingTheFrameLikeAltF4EndsWithCodeZero) {
  MapApplication app;
  testing::MessageBoxRecorder boxes;
  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
    PressOk(OpenAboutOf(frame));
    // Closing waits for a later turn of the loop, after the OK click has been dealt with.
    QTimer::singleShot(0, [frame] { frame->close(); });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST(Program, StartedWithASiteItOpensNewMapFilledInInPlaceOfAbout) {
  MapApplication app;
  // The fields are filled before Run, because the dialog shows what they hold when it opens.
  SetField(NewMapFields.BaseDirectory, "/srv/site");
  SetField(NewMapFields.HomePageFileName, "start.html");
  app.OpenNewMapAtStart();
  QStringList shown;
  // Starts as true so that the test fails if the modal answer is never called.
  bool about_seen = true;
  testing::AnswerNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<NewMapDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Control 103 holds the home page name and 104 the base directory, which gives the order of
    // the expected list.
    for (int id = 103; id <= 104; ++id) shown << dialog->Edit(id)->text();
    about_seen = OpenAboutOf(dynamic_cast<MainFrame*>(app.MainWindow())) != nullptr;
    ASSERT_TRUE(testing::ClickButton(dialog, "Cancel"));
    // The close is queued so that it runs after this handler returns; without it Run would have no
    // reason to end.
    QTimer::singleShot(0, [&] { app.MainWindow()->Widget()->close(); });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(shown, (QStringList{"start.html", "/srv/site"}));
  EXPECT_FALSE(about_seen);
}

TEST(Program, MainWindowThatCannotBeMadeEndsWithItsCodeOnNo) {
  class BrokenFrame : public MainFrame {
   public:
    BrokenFrame() : MainFrame("Veltrane", *resources::LoadMenu("MENU_1")) {
      SetStatus(kErrorInvalidWindow);
    }
  };
  class BrokenApplication : public MapApplication {
   public:
    // Replaces only the choice of main window, so the rest of start-up runs as in the real
    // application.
    void InitMainWindow() override { SetMainWindow(new BrokenFrame); }
  };
  BrokenApplication app;
  // No to the "Continue?" question makes Run return the window's own status code as the exit code.
  testing::MessageBoxRecorder boxes(IDNO);
  EXPECT_EQ(app.Run(), kErrorInvalidWindow);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Caption, "Application Error");
}

}  // namespace
}  // namespace veltrane
