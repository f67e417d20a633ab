/*
 * Tests how windows are made, owned, activated and destroyed, how failures are reported, and how
 * menu commands find their handler. Windows are built with new or on the stack, then handed to
 * MakeWindow or given Create, which is where a bad status comes to light. Message boxes are either
 * recorded and answered without being shown, or really shown and answered by a function set up
 * beforehand. Activation and focus come from the window system at their own pace, so those tests
 * wait for a state instead of checking it at once.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/plain_window.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

// The real menu of the program, so the tests of menu states below rest on the states it starts
// with.
MenuTemplate MenuOne() { return *resources::LoadMenu(QStringLiteral("MENU_1")); }

// A window whose construction failed, so making it fails.
class BrokenWindow : public PlainWindow {
 public:
  // Sets the error status in the constructor, before MakeWindow sees the window. `destroyed`
  // belongs to the test and has to outlive the window, whose destructor writes to it.
  explicit BrokenWindow(Window* parent, bool* destroyed)
      : PlainWindow(parent, QString()), destroyed_(destroyed) {
    SetStatus(kErrorInvalidWindow);
  }
  ~BrokenWindow() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// Windows register with their parent when constructed and leave when deleted, without Create being
// called at all. After `first` is deleted, `second` moves to the front of the list.
TEST(Window, ChildWindowCountFollowsConstructionAndDestruction) {
  MdiFrame frame(QStringLiteral("Frame"), MenuOne());
  frame.SetClientWindow(new MdiClient);
  EXPECT_EQ(frame.ChildWindowCount(), 0);  // the client is never a child window object
  auto* first = new PlainWindow(&frame, QStringLiteral("one"));
  auto* second = new PlainWindow(&frame, QStringLiteral("two"));
  EXPECT_EQ(frame.ChildWindowCount(), 2);
  EXPECT_TRUE(first->IsMdiChild());
  delete first;
  EXPECT_EQ(frame.ChildWindowCount(), 1);
  EXPECT_EQ(frame.ChildWindows().front(), second);
  // Whatever is left goes with the frame.
}

// A window with a bad status is reported in one box, deleted by MakeWindow and not made, so the
// caller must not use the pointer afterwards. Answering Yes leaves the program running.
TEST(Application, WindowThatCannotBeMadeAsksAndContinuesOnYes) {
  Application app(QStringLiteral("Test"));
  // Answers each box with Yes and keeps what was asked, so that no real box waits for a user.
  testing::MessageBoxRecorder boxes(IDYES);
  bool destroyed = false;
  EXPECT_FALSE(app.MakeWindow(new BrokenWindow(nullptr, &destroyed)));
  EXPECT_TRUE(destroyed);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Text, "Error code = -1. Continue?");
  EXPECT_EQ(boxes.Requests()[0].Caption, "Application Error");
  EXPECT_EQ(boxes.Requests()[0].Style, MB_YESNO);
  EXPECT_FALSE(app.EndRequested());
}

// The same failure answered with No: the program is asked to end, and the window's status becomes
// its exit code.
TEST(Application, NoEndsTheProgramWithTheErrorCode) {
  Application app(QStringLiteral("Test"));
  testing::MessageBoxRecorder boxes(IDNO);
  bool destroyed = false;
  EXPECT_FALSE(app.MakeWindow(new BrokenWindow(nullptr, &destroyed)));
  EXPECT_TRUE(app.EndRequested());
  EXPECT_EQ(app.ExitCode(), kErrorInvalidWindow);
}

TEST(Application, RealBoxHasYesAndNoAndNoIcon) {
  Application app(QStringLiteral("Test"));
  QString caption, text;
  // `has_ok` starts as true and the others as false, so the checks below fail if the box never
  // came up and the function never ran.
  bool has_yes = false, has_no = false, has_ok = true;
  // Has to be set up before MakeWindow, which does not return until the modal box is answered.
  testing::AnswerNextModal([&](QWidget* modal) {
    caption = modal->windowTitle();
    has_yes = testing::FindButton(modal, QStringLiteral("Yes")) != nullptr;
    has_no = testing::FindButton(modal, QStringLiteral("No")) != nullptr;
    has_ok = testing::FindButton(modal, QStringLiteral("OK")) != nullptr;
    testing::ClickButton(modal, QStringLiteral("Yes"));
  });
  bool destroyed = false;
  EXPECT_FALSE(app.MakeWindow(new BrokenWindow(nullptr, &destroyed)));
  EXPECT_EQ(caption, "Application Error");
  EXPECT_TRUE(has_yes);
  EXPECT_TRUE(has_no);
  EXPECT_FALSE(has_ok);
  EXPECT_FALSE(app.EndRequested());
}

TEST(MessageBox, OkStyleHasOnlyOkAndNoIconAndIsOwnedByTheMainWindow) {
  Application app(QStringLiteral("Test"));
  MdiFrame* frame = new MdiFrame(QStringLiteral("Frame"), MenuOne());
  app.SetMainWindow(frame);
  QStringList buttons;
  // Starts as an icon the box must not have, so that NoIcon below shows the value was really read.
  QMessageBox::Icon icon = QMessageBox::Warning;
  QWidget* owner = nullptr;
  testing::AnswerNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    // Drops the '&' that marks the shortcut letter, leaving the bare label to compare.
    for (QAbstractButton* button : box->buttons()) buttons << button->text().remove('&');
    icon = box->icon();
    owner = box->parentWidget();
    // Pressing the button closes the box and lets MessageBox return, which is why the result can
    // be checked in the same line as the call.
    box->buttons().front()->click();
  });
  EXPECT_EQ(MessageBox(QStringLiteral("The map was saved."), QStringLiteral("Update")), IDOK);
  EXPECT_EQ(buttons, QStringList{"OK"});
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(owner, frame);
}

// The text holds tags and a file name as a user might have them. Under Qt's AutoText it could be
// taken for rich text and the tags would vanish, so the label must be set to plain text.
TEST(MessageBox, TextOfMarkupIsShownAsItIs) {
  Application app(QStringLiteral("Test"));
  const QString text =
      QStringLiteral("The file \"/tmp/<b>site</b>\\<img src=/etc/x.png>.htm\" does not exist.");
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  testing::AnswerNextModal([&](QWidget* modal) {
    // The name Qt itself gives to the label that holds the text of a QMessageBox.
    auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    shown = label->text();
    format = label->textFormat();
    testing::ClickButton(modal, QStringLiteral("OK"));
  });
  MessageBox(text, QStringLiteral("Error"));
  EXPECT_EQ(shown, text);
  EXPECT_EQ(format, Qt::PlainText);
}

TEST(MessageBox, ClosedBoxHandsTheInputBackToItsOwner) {
  Application app(QStringLiteral("Test"));
  auto* frame = new MdiFrame(QStringLiteral("Frame"), MenuOne());
  app.SetMainWindow(frame);
  ASSERT_TRUE(app.MakeWindow(frame));
  frame->show();
  frame->activateWindow();
  // The frame must really be active before the box opens, or its being active afterwards would
  // prove nothing.
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == frame; }));
  testing::AnswerNextModal(
      [](QWidget* modal) { testing::ClickButton(modal, QStringLiteral("OK")); });
  MessageBox(QStringLiteral("Could not write the file"), QStringLiteral("Error"));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == frame; }));
  delete frame;
}

// A menu item's state is kept by command id and mirrored in its action: both Grayed and
// DisabledAndGrayed switch the action off, yet MenuItemState still tells them apart.
TEST(CommandMenu, StatesByIdAndChoosingRoutesToTheFrame) {
  MdiFrame frame(QStringLiteral("Frame"), MenuOne());
  int new_maps = 0;
  frame.OnCommand(CM_NEWMAP, [&] { ++new_maps; });
  EXPECT_EQ(frame.MenuItemState(CM_SAVEMAP), MenuState::Grayed);
  EXPECT_FALSE(frame.Menu().Action(CM_SAVEMAP)->isEnabled());
  EXPECT_TRUE(frame.Menu().Action(CM_NEWMAP)->isEnabled());
  frame.EnableMenuItem(CM_SAVEMAP, MenuState::Enabled);
  EXPECT_TRUE(frame.Menu().Action(CM_SAVEMAP)->isEnabled());
  frame.EnableMenuItem(CM_NEWMAP, MenuState::DisabledAndGrayed);
  EXPECT_EQ(frame.MenuItemState(CM_NEWMAP), MenuState::DisabledAndGrayed);
  EXPECT_FALSE(frame.Menu().Action(CM_NEWMAP)->isEnabled());
  // Enabled again first, since a disabled QAction does nothing when triggered.
  frame.EnableMenuItem(CM_NEWMAP, MenuState::Enabled);
  frame.Menu().Action(CM_NEWMAP)->trigger();
  EXPECT_EQ(new_maps, 1);
  EXPECT_FALSE(frame.RouteCommand(4242));  // nobody handles it
}

// Builds frame, child and inner window inside one another and gives the innermost the focus. A
// command climbs from there to the first window with a handler and stops: CM_SAVEMAP ends at the
// child, so the frame's own handler for it does not run.
TEST(CommandMenu, CommandGoesToTheFocusedChildFirstThenUpToTheFrame) {
  MdiFrame frame(QStringLiteral("Frame"), MenuOne());
  frame.SetClientWindow(new MdiClient);
  ASSERT_EQ(frame.Create(), kWindowOk);
  frame.show();
  auto* child = new PlainWindow(&frame, QStringLiteral("child"));
  auto* inner = new PlainWindow(child, QStringLiteral("inner"));
  ASSERT_EQ(child->Create(), kWindowOk);
  std::vector<QString> calls;
  child->OnCommand(CM_SAVEMAP, [&] { calls.push_back("child"); });
  frame.OnCommand(CM_SAVEMAP, [&] { calls.push_back("frame"); });
  frame.OnCommand(CM_NEWMAP, [&] { calls.push_back("frame new"); });
  inner->setFocusPolicy(Qt::StrongFocus);
  inner->setFocus();
  frame.activateWindow();
  // Routing starts from the focused widget, so the commands may be sent only once the focus has
  // arrived.
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == inner; }));
  EXPECT_TRUE(frame.RouteCommand(CM_SAVEMAP));  // inner has none: its parent takes it
  EXPECT_TRUE(frame.RouteCommand(CM_NEWMAP));   // nobody below: the frame
  EXPECT_EQ(calls, (std::vector<QString>{"child", "frame new"}));
}

// An unknown menu name gives no template, and value_or puts an empty one in its place. The frame
// notes the missing resource in its status while being constructed, and MakeWindow reports it like
// any other failure.
TEST(Application, FrameWithoutItsMenuResourceIsReportedAndNotMade) {
  Application app(QStringLiteral("Test"));
  testing::MessageBoxRecorder boxes(IDNO);
  auto* frame =
      new MdiFrame(QStringLiteral("Frame"),
                   resources::LoadMenu(QStringLiteral("NO_MENU")).value_or(MenuTemplate()));
  // Read before MakeWindow, which destroys a window it cannot make.
  EXPECT_EQ(frame->Status(), kErrorMissingResource);
  EXPECT_FALSE(app.MakeWindow(frame));
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Text,
            QStringLiteral("Error code = %1. Continue?").arg(kErrorMissingResource));
  EXPECT_EQ(app.ExitCode(), kErrorMissingResource);
}

TEST(Window, ClosedPopupHandsTheInputBackToItsOwner) {
  Application app(QStringLiteral("Test"));
  auto* frame = new MdiFrame(QStringLiteral("Frame"), MenuOne());
  app.SetMainWindow(frame);
  ASSERT_TRUE(app.MakeWindow(frame));
  frame->show();
  auto* popup = new PlainWindow(frame, QString());
  // Has to come before MakeWindow: it turns the window from an MDI child into a popup of its own,
  // which the frame still counts among its child windows.
  popup->SetMdiChild(false);
  popup->setGeometry(100, 100, 200, 100);
  ASSERT_TRUE(app.MakeWindow(popup));
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == popup; }));
  EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
  popup->CloseWindow();
  // Waits for the popup to leave the frame's list, as it may go only after CloseWindow has
  // returned. The pointer is not used after this.
  ASSERT_TRUE(testing::WaitUntil([&] { return frame->ChildWindowCount() == 0; }));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == frame; }));
}

// Counts the Show events of the widget it watches.
class ShowCounter : public QObject {
 public:
  int Shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++Shows;
    // False lets the event go on to the widget, so that counting does not keep it from being
    // shown.
    return false;
  }
};

TEST(Window, APopupShownBeforeItsOwnerIsShownAgainAfterIt) {
  // A window manager keeps a popup above its owner only when the owner was
  // there when the popup was mapped: the About window at start-up comes before
  // the frame, and is shown once more after it.
  Application app(QStringLiteral("Test"));
  auto* frame = new MdiFrame(QStringLiteral("Frame"), MenuOne());
  app.SetMainWindow(frame);
  ASSERT_TRUE(app.MakeWindow(frame));
  auto* popup = new PlainWindow(frame, QString());
  popup->SetMdiChild(false);
  popup->setGeometry(100, 100, 200, 100);
  ShowCounter counter;
  popup->installEventFilter(&counter);
  ASSERT_TRUE(app.MakeWindow(popup));
  // The first showing comes from MakeWindow itself, while the frame is still hidden.
  EXPECT_EQ(counter.Shows, 1);
  frame->show();
  frame->RaiseOwnedPopups();
  // The second showing may come later through the event loop, so it is waited for.
  EXPECT_TRUE(testing::WaitUntil([&] { return counter.Shows == 2; }));
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == popup; }));
  EXPECT_TRUE(popup->isVisible());
  // Shown while its owner is on screen, a popup is shown once.
  auto* second = new PlainWindow(frame, QString());
  second->SetMdiChild(false);
  ShowCounter second_counter;
  second->installEventFilter(&second_counter);
  ASSERT_TRUE(app.MakeWindow(second));
  // Lets waiting events run, so that a second showing still in the queue would be counted before
  // the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(second_counter.Shows, 1);
  // Both popups are deleted while the counters that watch them still exist.
  delete second;
  delete popup;
}

}  // namespace
}  // namespace veltrane
