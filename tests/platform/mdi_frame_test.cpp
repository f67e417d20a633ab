/*
 * Checks the frame window that holds child windows: its keys, a close that comes while a command
 * runs, and titles with special characters. The key tests share a fixture with three children,
 * send keys to the frame and read the outcome from the active child or the number of children. The
 * other tests build their own application and frame. In each test that has a client window, it is
 * set before the frame is made, and the children are made after the frame.
 */
#include "platform/mdi_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "modal_helper.h"
#include "platform/application.h"
#include "platform/mdi_client.h"
#include "platform/plain_window.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

class MdiKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.SetClientWindow(new MdiClient);
    ASSERT_TRUE(app_.MakeWindow(&frame_));
    frame_.resize(800, 600);
    frame_.show();
    for (const char* title : {"one", "two", "three"}) {
      auto* child = new PlainWindow(&frame_, QString::fromLatin1(title));
      child->resize(200, 150);
      ASSERT_TRUE(app_.MakeWindow(child));
    }
    // Activation can take a few turns of the event loop, so the tests start once the frame is
    // really the active window.
    frame_.activateWindow();
    ASSERT_TRUE(testing::WaitUntil([this] { return QApplication::activeWindow() == &frame_; }));
  }
  // The list shrinks with each delete, so the last entry is fetched anew every time. A child that
  // stayed in the list after its deletion would make this loop go wrong.
  void TearDown() override {
    while (!frame_.ChildWindows().empty()) delete frame_.ChildWindows().back();
  }
  // Gives an empty string when no child is active.
  QString Active() {
    Window* active = frame_.ActiveMdiChild();
    return active != nullptr ? active->Widget()->windowTitle() : QString();
  }

  // Declared before the frame, so that it is built first and destroyed last.
  Application app_{QStringLiteral("Test")};
  MdiFrame frame_{QStringLiteral("Frame"), *resources::LoadMenu(QStringLiteral("MENU_1"))};
};

TEST_F(MdiKeys, CtrlF6StepsThroughTheChildrenAndCtrlF4ClosesTheActiveOne) {
  // The test does not assume which of the three starts out active; it remembers the title and
  // compares with it.
  const QString first = Active();
  ASSERT_FALSE(first.isEmpty());
  QTest::keyClick(&frame_, Qt::Key_F6, Qt::ControlModifier);
  const QString second = Active();
  EXPECT_NE(second, first);
  QTest::keyClick(&frame_, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Active(), first);
  QTest::keyClick(&frame_, Qt::Key_F4, Qt::ControlModifier);
  // The child may go a little after the key, so the count is waited for. The two left must both
  // bear other titles.
  ASSERT_TRUE(testing::WaitUntil([this] { return frame_.ChildWindowCount() == 2; }));
  for (Window* child : frame_.ChildWindows()) EXPECT_NE(child->Widget()->windowTitle(), first);
}

TEST_F(MdiKeys, CtrlF4IsTheCloseKeyOfEveryChildWhateverThePlatformBindsToClose) {
  // X11 binds the standard close key to Ctrl+W alone, which would leave Ctrl+F4
  // dead there; here the MDI keys are the same everywhere.
  for (QMdiSubWindow* sub : frame_.ClientWindow()->subWindowList()) {
    // Takes every shortcut of an action that has Ctrl+F4 or Ctrl+W. An action bound to both would
    // give two entries and fail, as would one bound to Ctrl+W.
    QStringList close_keys;
    for (QAction* action : sub->systemMenu()->actions())
      if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)) ||
          action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        for (const QKeySequence& keys : action->shortcuts()) close_keys << keys.toString();
    EXPECT_EQ(close_keys, QStringList({"Ctrl+F4"})) << sub->windowTitle().toStdString();
  }
  QTest::keyClick(&frame_, Qt::Key_W, Qt::ControlModifier);
  // Something that must not happen cannot be waited for, so a late close gets 20 ms to show
  // itself.
  QTest::qWait(20);
  EXPECT_EQ(frame_.ChildWindowCount(), 3) << "Ctrl+W is no MDI key";
}

// A frame that counts the closes asked for while a command runs.
class CountingFrame : public MdiFrame {
 public:
  // The counter belongs to the test and has to outlive the frame that points to it.
  explicit CountingFrame(int* busy_calls)
      : MdiFrame(QStringLiteral("Frame"), *resources::LoadMenu(QStringLiteral("MENU_1"))),
        busy_calls_(busy_calls) {}

 protected:
  void CloseRequestedWhileBusy() override { ++*busy_calls_; }

 private:
  int* busy_calls_;
};

TEST(MdiFrame, CloseDuringACommandWaitsUntilTheCommandHasReturned) {
  Application app(QStringLiteral("Test"));
  int busy_calls = 0;
  auto* frame = new CountingFrame(&busy_calls);
  app.SetMainWindow(frame);
  ASSERT_TRUE(app.MakeWindow(frame));
  frame->show();
  // Becomes null by itself when the frame is destroyed, so it can be asked without touching the
  // frame.
  QPointer<QWidget> alive(frame);
  bool alive_after_pump = false;
  // The command lets messages through while it runs, as the crawl does, and a
  // close (Alt+F4) arrives meanwhile.
  frame->OnCommand(101, [frame, &alive, &alive_after_pump] {
    // The timer fires inside the event processing below, so the close arrives in the middle of the
    // command, not as a direct call from it.
    QTimer::singleShot(0, frame, [frame] { frame->close(); });
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // Plain event processing leaves out objects waiting for deleteLater(). They are deleted here
    // on purpose, so a frame released too early would be gone before the next line looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    alive_after_pump = !alive.isNull();
  });
  EXPECT_TRUE(frame->RouteCommand(101));
  EXPECT_TRUE(alive_after_pump);
  EXPECT_EQ(busy_calls, 1);
  // Once the command is over, the frame goes.
  EXPECT_TRUE(testing::WaitUntil([&] { return alive.isNull(); }));
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

// Titles are names of files: "[*]" and "&" in them are shown as they are, in the
// title bar and in the Window menu's list of windows.
TEST(WindowTitles, PlaceholderAndAmpersandAreShownAsTheyAre) {
  const QString name = QStringLiteral("a&b [*] [*][*].htm");
  {
    // A window without a parent has its title in the native window, which exists once it has been
    // shown.
    PlainWindow top(nullptr, name);
    top.show();
    ASSERT_NE(top.windowHandle(), nullptr);
    EXPECT_EQ(top.windowHandle()->title(), name);
  }
  Application app(QStringLiteral("Test"));
  MdiFrame frame(QStringLiteral("Frame"), *resources::LoadMenu(QStringLiteral("MENU_1")));
  frame.SetClientWindow(new MdiClient);
  // Position 1 is the popup that gets the list of windows, the same one read below.
  frame.SetChildMenuPos(1);
  ASSERT_TRUE(app.MakeWindow(&frame));
  auto* child = new PlainWindow(&frame, name);
  ASSERT_TRUE(app.MakeWindow(child));
  QMenu* window_menu = frame.Menu().Popup(1);
  // Stands in for opening the menu, so that the list of windows is brought up to date first.
  emit window_menu->aboutToShow();
  QStringList items;
  for (QAction* action : window_menu->actions())
    if (!action->isSeparator()) items << action->text();
  ASSERT_FALSE(items.isEmpty());
  // The single "&" marks the number as the access key, while the doubled one is shown as one "&"
  // from the title.
  EXPECT_EQ(items.back(), QStringLiteral("&1 a&&b [*] [*][*].htm"));
  delete child;
}

}  // namespace
}  // namespace veltrane
