/*
 * Drives the progress window of a crawl, and the throttle behind its pumping, with a clock that
 * moves only when a test moves it. A pump passes the call count and the millisecond spacing of its
 * PumpTiming before it compares the clock's second with the last one seen, steps the animation and
 * handles events. Cancel, a refused close and an ended program all come out in one global,
 * CancelRequested, which the window sets without closing itself. Further tests paint onto a
 * recording surface, and follow an owner frame's menu and children from the window's construction
 * to its destruction.
 */
#include "ui/new_map/parse_progress_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/cancel_requested.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/command_menu.h"
#include "platform/mdi_frame.h"
#include "platform/plain_window.h"
#include "platform/recording_surface.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

// A clock the test sets by hand.
class FakeClock : public ProgressClock {
 public:
  int Second() const override { return second; }
  std::int64_t Milliseconds() const override { return ms; }
  // Second and ms move independently: the animation follows second, the throttle follows ms. A
  // test can therefore change the second while no time passes for the throttle.
  int second = 0;
  std::int64_t ms = 0;
};

// Every pump call looks at the clock and handles events.
constexpr PumpTiming kEveryCall{1, 0};

// The window notes the second when it is constructed, so pumps within second 30 change nothing.
// Frames then run 8 to 13 for seconds 31 to 36, and second 37 brings frame 1.
TEST(ParseProgressWindowAnimation, StepsOncePerSecondAndWraps) {
  FakeClock clock;
  clock.second = 30;
  ParseProgressWindow window(nullptr, "Home Page : index.htm", clock, kEveryCall);
  EXPECT_EQ(window.CurrentFrame(), 7) << "the whole word shows first";

  window.PumpMessages();
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 7) << "no step while the second stays";

  clock.second = 31;
  for (int i = 0; i < 50; ++i) window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 8) << "many calls in one second step once";

  for (int frame = 9; frame <= 13; ++frame) {
    ++clock.second;
    window.PumpMessages();
    EXPECT_EQ(window.CurrentFrame(), frame);
  }
  ++clock.second;
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 1) << "13 is followed by 1";
}

// A step is taken when the second differs from the last one seen, not when it is greater. Going
// from 59 to 0 would otherwise stop the animation for most of a minute.
TEST(ParseProgressWindowAnimation, MinuteWrapCountsAsAStep) {
  FakeClock clock;
  clock.second = 59;
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 7);
  clock.second = 0;
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 8);
  // A jump of several seconds is still one step.
  clock.second = 5;
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 9);
}

// Two gates stand before the clock's second: a look only on each fourth call, and 10 ms between
// rounds. Both must open before a new second shows.
TEST(ParseProgressWindowAnimation, ThrottledPumpFollowsTheClockNotTheCallCount) {
  FakeClock clock;
  clock.second = 10;
  ParseProgressWindow window(nullptr, "t", clock, PumpTiming{4, 10});
  clock.second = 11;
  for (int i = 0; i < 3; ++i) window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 7) << "the clock is read only every fourth call";
  window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 8);
  clock.second = 12;
  // These 400 calls give 100 looks, all at 0 ms since the last round, so second 12 goes unnoticed.
  // With ms at 10, the fourth call of the next loop sees it.
  for (int i = 0; i < 400; ++i) window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 8) << "no look before 10 ms have passed";
  clock.ms += 10;
  for (int i = 0; i < 4; ++i) window.PumpMessages();
  EXPECT_EQ(window.CurrentFrame(), 9);
}

// With a look every 3 calls and 15 ms between rounds, the first look is due although ms is still
// 0. The loops below use multiples of 3 calls, so every block starts with a fresh count and its
// third call is the one that looks.
TEST(PumpThrottle, ReadsTheClockEveryNthCallAndSpacesRounds) {
  FakeClock clock;
  PumpThrottle throttle(clock, 3, 15);
  EXPECT_FALSE(throttle.Due());
  EXPECT_FALSE(throttle.Due());
  EXPECT_TRUE(throttle.Due()) << "the first look is due";
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(throttle.Due());
  clock.ms = 14;
  // One look falls among these three calls and finds 14 ms, one short of the spacing. That look
  // still uses up the count, so ms 15 is noticed only at the third call after it.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(throttle.Due());
  clock.ms = 15;
  EXPECT_FALSE(throttle.Due());
  EXPECT_FALSE(throttle.Due());
  EXPECT_TRUE(throttle.Due());
}

// Skip takes the number of calls wanted and returns how many may be left out, counting those as
// made. With a look every 5 calls, 4 can go and the fifth must be a real Due. After that, skipping
// 2 leaves 2 of the 4, so asking for 9 gives 2.
TEST(PumpThrottle, SkipsOnlyCallsThatWouldNotReadTheClock) {
  FakeClock clock;
  PumpThrottle throttle(clock, 5, 0);
  EXPECT_EQ(throttle.Skip(100), 4u);
  EXPECT_EQ(throttle.Skip(100), 0u) << "the next call reads the clock";
  EXPECT_TRUE(throttle.Due());
  EXPECT_EQ(throttle.Skip(2), 2u);
  EXPECT_EQ(throttle.Skip(9), 2u);
  EXPECT_TRUE(throttle.Due());
}

// PumpMessagesFor must keep the call count across runs, or the two windows drift apart. The runs
// end at calls 1, 4, 11, 11, 13, 25 and 30, with looks at multiples of 4. The run of 12 has three
// looks (16, 20, 24) in one second, hence one step; the runs of 1 and 0 have none.
TEST(ParseProgressWindowAnimation, PumpingARunIsLikePumpingEachByte) {
  FakeClock clock;
  clock.second = 10;
  ParseProgressWindow one_by_one(nullptr, "t", clock, PumpTiming{4, 0});
  ParseProgressWindow by_runs(nullptr, "t", clock, PumpTiming{4, 0});
  const std::size_t runs[] = {1, 3, 7, 0, 2, 12, 5};
  for (std::size_t run : runs) {
    ++clock.second;
    for (std::size_t i = 0; i < run; ++i) one_by_one.PumpMessages();
    EXPECT_EQ(by_runs.PumpMessagesFor(run), run);
    EXPECT_EQ(by_runs.CurrentFrame(), one_by_one.CurrentFrame()) << "after a run of " << run;
  }
}

TEST(ParseProgressWindowAnimation, PumpingARunStopsAtACancel) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "t", clock, PumpTiming{4, 0});
  // Cancel pressed while the events of the pump at the fourth byte are handled.
  QTimer::singleShot(0, window.CancelButton(), [&window] { window.CancelButton()->click(); });
  // The result is the number of bytes pumped for, not the number asked for. The first three calls
  // handle no events, so the timer fires at the fourth and the other 96 are left.
  EXPECT_EQ(window.PumpMessagesFor(100), 4u);
  EXPECT_TRUE(CancelRequested);
  EXPECT_EQ(window.PumpMessagesFor(100), 1u) << "already cancelled: one pump";
}

// Both texts are held to 62 characters, the last three being dots when something is cut. The title
// is 12 + 47 + 3. The status prefix has 19 characters, so a name of 43 just fits, while one of 44
// is cut to 40 plus the dots.
TEST(ParseProgressWindowTexts, StatusAndTitleFitTheirFields) {
  FakeClock clock;
  const std::string long_path(100, 'p');
  ParseProgressWindow window(nullptr, Str255("Home Page : " + long_path), clock, kEveryCall);
  EXPECT_EQ(window.Title().size(), 62u);
  EXPECT_EQ(window.Title(), "Home Page : " + std::string(47, 'p') + "...");

  window.SetStatus("dir\\page.htm");
  EXPECT_EQ(window.StatusText(), "Parsing the file : dir\\page.htm");
  window.SetStatus(Str255(std::string(43, 'a')));
  EXPECT_EQ(window.StatusText(), "Parsing the file : " + std::string(43, 'a')) << "43 fits";
  window.SetStatus(Str255(std::string(44, 'a')));
  EXPECT_EQ(window.StatusText(), "Parsing the file : " + std::string(40, 'a') + "...");
  window.SetStatus(Str255(std::string(255, 'x')));
  EXPECT_EQ(window.StatusText().size(), 62u);
}

TEST(ParseProgressWindowPaint, DrawsBackgroundFrameTitleAndStatusInPlace) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "Home Page : index.htm", clock, kEveryCall);
  window.SetStatus("index.htm");
  RecordingSurface surface;
  surface.SetFixedMetrics(10, 6);
  window.Paint(surface);

  const auto bitmaps = surface.CallsOf(RecordingSurface::Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 2u);
  EXPECT_EQ(bitmaps[0].Text.toUpper(), "BACKGROUND_1");
  EXPECT_EQ(std::make_pair(bitmaps[0].X, bitmaps[0].Y), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(bitmaps[0].X2, bitmaps[0].Y2), std::make_pair(450, 200));
  EXPECT_EQ(bitmaps[1].Text.toUpper(), "PARSE_7");
  // For a bitmap, X2 and Y2 record width and height, which is why they go into QRect's size
  // arguments.
  EXPECT_EQ(QRect(bitmaps[1].X, bitmaps[1].Y, bitmaps[1].X2, bitmaps[1].Y2),
            ParseProgressWindow::AnimRect());

  const auto texts = surface.CallsOf(RecordingSurface::Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Home Page : index.htm");
  EXPECT_EQ(texts[0].Y, 20);
  // Texts are centred on 225, the middle of the 450 wide window. At 6 units a character, the
  // title's 21 characters start at 162 and the status line's 28 at 141.
  EXPECT_EQ(texts[0].X, 225 - 21 * 6 / 2);
  EXPECT_EQ(texts[0].Color, QColor(0, 0, 255));
  EXPECT_TRUE(texts[0].Font.bold());
  EXPECT_TRUE(texts[0].Font.italic());
  EXPECT_EQ(texts[0].Mode, DrawingSurface::BackgroundMode::Transparent);
  EXPECT_EQ(texts[1].Text, "Parsing the file : index.htm");
  EXPECT_EQ(texts[1].Y, 50);
  EXPECT_EQ(texts[1].X, 225 - 28 * 6 / 2);
  EXPECT_EQ(texts[1].Color, QColor(Qt::black)) << "the surface's own colour, restored";
  EXPECT_FALSE(texts[1].Font.italic()) << "the surface's own font, restored";
  // SetBackgroundMode returns the mode it replaces, so this call reads what Paint left behind.
  EXPECT_EQ(surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Opaque),
            DrawingSurface::BackgroundMode::Opaque)
      << "background mode restored";
}

TEST(ParseProgressWindowPaint, ShowsTheCurrentFrame) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  // The clock starts at 0, so second 1 already counts as a change. Seven steps from frame 7 pass 8
  // to 13 and end on 1.
  for (int s = 1; s <= 7; ++s) {
    clock.second = s;
    window.PumpMessages();
  }
  ASSERT_EQ(window.CurrentFrame(), 1);
  RecordingSurface surface;
  window.Paint(surface);
  EXPECT_EQ(surface.CallsOf(RecordingSurface::Op::Bitmap).at(1).Text.toUpper(), "PARSE_1");
}

TEST(ParseProgressWindowShape, BorderlessPopupWithDefaultCancel) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.geometry(), QRect(105, 140, 450, 200));
  EXPECT_TRUE(window.testAttribute(Qt::WA_OpaquePaintEvent)) << "repaints do not erase";
  QPushButton* cancel = window.CancelButton();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Cancel");
  EXPECT_EQ(cancel->property("controlId").toInt(), 2);
  // Centred across the window: (450 - 100) / 2 is 175.
  EXPECT_EQ(cancel->geometry(), QRect(175, 140, 100, 40));
  EXPECT_TRUE(cancel->isDefault());
}

TEST(ParseProgressWindowInput, CancelSetsTheFlagAndTheWindowStays) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  window.show();
  window.CancelButton()->click();
  EXPECT_TRUE(CancelRequested);
  EXPECT_TRUE(window.isVisible()) << "it stays until the crawl ends";
}

TEST(ParseProgressWindowInput, CloseIsRefusedAndCancels) {
  FakeClock clock;
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  window.show();
  // QWidget::close returns false when the close event is ignored, so the request sets the flag but
  // leaves the window up.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(CancelRequested);
  EXPECT_FALSE(window.CanClose()) << "an owner that asks its children is refused too";
}

// Records whether a close request reached the widget it watches.
class CloseWatch : public QObject {
 public:
  bool closed = false;

 protected:
  // Returning false lets the event go on to the frame; the watch only observes and must not itself
  // stop a close.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) closed = true;
    return false;
  }
};

TEST(ParseProgressWindowInput, ACloseRequestIsNotPassedToTheOwner) {
  // Alt+F4 on the progress window means Cancel; it does not end the program.
  FakeClock clock;
  MdiFrame frame(QStringLiteral("Veltrane"), *resources::LoadMenu(QStringLiteral("Menu_1")));
  frame.Create();
  frame.show();
  CloseWatch watch;
  frame.installEventFilter(&watch);
  {
    ParseProgressWindow window(&frame, "t", clock, kEveryCall);
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(CancelRequested);
    // A close handed to the frame could be posted rather than sent, so the queue is emptied while
    // the window lives and again after it is gone. Deferred deletes are asked for by type, because
    // a plain sendPostedEvents outside an event loop can leave them queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(watch.closed);
  EXPECT_TRUE(frame.isVisible());
}

TEST(ParseProgressWindowInput, EnterAndEscapeAreCancel) {
  FakeClock clock;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    // Cleared for each key, or the flag set by the first would let the others pass unseen.
    CancelRequested = false;
    ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
    window.show();
    QTest::keyClick(window.CancelButton(), key);
    EXPECT_TRUE(CancelRequested);
    EXPECT_TRUE(window.isVisible());
  }
}

// The ten commands a crawl grays.
constexpr int kCrawlCommands[] = {
    CM_NEWMAP, CM_SAVEMAP,      CM_PRINTMAP,     CM_PRINTERFONT,     CM_ABOUT,
    CM_EXIT,   CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};

// A frame with the program's menu, and a plain child window in its list.
struct FrameWithChild {
  FrameWithChild()
      : frame(QStringLiteral("Veltrane"), *resources::LoadMenu(QStringLiteral("Menu_1"))) {
    // The frame has to be created before a progress window is given it as owner; the menu of a
    // frame not yet created is left untouched.
    frame.Create();
    child = new PlainWindow(&frame, QStringLiteral("child"));
  }
  MdiFrame frame;
  PlainWindow* child;
};

TEST(ParseProgressWindowOwner, GraysTheTenCommandsAndDisablesChildrenForItsLife) {
  FakeClock clock;
  FrameWithChild owner;
  // Save Map and the Window commands start grayed: no map window is open.
  ASSERT_EQ(owner.frame.MenuItemState(CM_SAVEMAP), MenuState::Grayed);
  {
    ParseProgressWindow window(&owner.frame, "t", clock, kEveryCall);
    // Commands that were grayed beforehand get the stronger state too, so all ten read the same
    // while the window lives.
    for (int id : kCrawlCommands)
      EXPECT_EQ(owner.frame.MenuItemState(id), MenuState::DisabledAndGrayed) << id;
    EXPECT_FALSE(owner.frame.Menu().Action(CM_NEWMAP)->isEnabled());
    EXPECT_FALSE(owner.child->isEnabled());
    EXPECT_TRUE(owner.frame.isEnabled()) << "the main window stays usable";
    EXPECT_TRUE(window.isEnabled());
  }
  // The destructor enables all ten without going back to their earlier states: Save Map was grayed
  // before the window and is enabled after it.
  for (int id : kCrawlCommands) EXPECT_EQ(owner.frame.MenuItemState(id), MenuState::Enabled) << id;
  EXPECT_TRUE(owner.frame.Menu().Action(CM_SAVEMAP)->isEnabled())
      << "enabled after the crawl even though no map window is open";
  EXPECT_TRUE(owner.child->isEnabled());
}

// Without Create on the frame, the two commands keep the states the menu resource gave them, even
// while the progress window exists.
TEST(ParseProgressWindowOwner, LeavesTheMenuOfAFrameNotYetMadeAlone) {
  FakeClock clock;
  MdiFrame frame(QStringLiteral("Veltrane"), *resources::LoadMenu(QStringLiteral("Menu_1")));
  ParseProgressWindow window(&frame, "t", clock, kEveryCall);
  EXPECT_EQ(frame.MenuItemState(CM_NEWMAP), MenuState::Enabled);
  EXPECT_EQ(frame.MenuItemState(CM_SAVEMAP), MenuState::Grayed);
}

TEST(ParseProgressWindowOwner, ClearsActiveProgressWindowWhenDestroyed) {
  FakeClock clock;
  auto window = std::make_unique<ParseProgressWindow>(nullptr, "t", clock, kEveryCall);
  // The test sets the global itself; what is checked is that the destructor clears it, so that no
  // later reader follows a pointer to a destroyed window.
  ActiveProgressWindow = window.get();
  window.reset();
  EXPECT_EQ(ActiveProgressWindow, nullptr);
}

// The first pump shows that a running Application alone cancels nothing. After EndProgram the
// crawl learns of the end through its usual cancel flag, so it needs no check of its own.
TEST(ParseProgressWindowOwner, AnEndedProgramCancelsTheCrawlAtTheNextPump) {
  FakeClock clock;
  Application application(QStringLiteral("test"));
  ParseProgressWindow window(nullptr, "t", clock, kEveryCall);
  window.PumpMessages();
  EXPECT_FALSE(CancelRequested);
  application.EndProgram(3);
  window.PumpMessages();
  EXPECT_TRUE(CancelRequested);
}

}  // namespace
}  // namespace veltrane
