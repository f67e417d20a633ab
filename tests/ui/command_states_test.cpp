#include "ui/frame/command_states.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/resources.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

const int kMapCommands[] = {CM_SAVEMAP,         CM_PRINTMAP,     CM_TILECHILDREN,
                            CM_CASCADECHILDREN, CM_ARRANGEICONS, CM_CLOSECHILDREN};
const int kAllCommands[] = {CM_NEWMAP,        CM_SAVEMAP,      CM_PRINTMAP,        CM_PRINTERFONT,
                            CM_EXIT,          CM_TILECHILDREN, CM_CASCADECHILDREN, CM_ARRANGEICONS,
                            CM_CLOSECHILDREN, CM_ABOUT};
// Kept apart from kAllCommands because the two lists differ after a crawl that opened no window:
// those commands are then Enabled, these are Grayed.
const int kSearchCommands[] = {CM_FIND,        CM_FINDNEXT,        CM_FINDPREVIOUS,
                               CM_NEXTMISSING, CM_PREVIOUSMISSING, CM_PROBLEMS};

// A frame made and shown, its About window closed, with map windows to open.
class FrameWithMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ =
        new MainFrame(QStringLiteral("Veltrane"), *resources::LoadMenu(QStringLiteral("MENU_1")));
    ASSERT_TRUE(app_.MakeWindow(frame_));
    frame_->resize(1000, 800);
    frame_->show();
    // Ends only because deleting a child also takes it out of ChildWindows().
    while (!frame_->ChildWindows().empty())
      delete frame_->ChildWindows().back();  // the About window
    ASSERT_TRUE(frame_->isEnabled());
  }
  // Runs before the fixture's members are destroyed, so the frame goes while app_ is still alive.
  void TearDown() override { delete frame_; }

  testing::StandInMapWindow* OpenMap(const QString& title) {
    auto* map = new testing::StandInMapWindow(frame_, title);
    map->resize(300, 200);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(app_.MakeWindow(map));
    return map;
  }
  void ExpectStates(const int* begin, const int* end, MenuState state) {
    for (const int* id = begin; id != end; ++id) {
      // Both are checked: Grayed and DisabledAndGrayed leave the action equally disabled, so only
      // the stored state tells them apart, while the action decides whether the command can be
      // triggered.
      EXPECT_EQ(frame_->MenuItemState(*id), state) << *id;
      EXPECT_EQ(frame_->Menu().Action(*id)->isEnabled(), state == MenuState::Enabled) << *id;
    }
  }
  void ExpectMapCommands(MenuState state) {
    ExpectStates(std::begin(kMapCommands), std::end(kMapCommands), state);
  }
  // In order of creation, the default of subWindowList(), and in the coordinates of the client's
  // viewport.
  std::vector<QRect> SubWindowPlaces() {
    std::vector<QRect> places;
    for (QMdiSubWindow* sub : frame_->ClientWindow()->subWindowList())
      places.push_back(sub->geometry());
    return places;
  }

  Application app_{QStringLiteral("Veltrane")};
  MainFrame* frame_ = nullptr;
};

TEST_F(FrameWithMaps, MapCommandsFollowTheOpenMapWindows) {
  ExpectMapCommands(MenuState::Grayed);
  auto* first = OpenMap("one");
  ExpectMapCommands(MenuState::Enabled);
  auto* second = OpenMap("two");
  delete first;
  ExpectMapCommands(MenuState::Enabled);  // one is still open
  delete second;
  ExpectMapCommands(MenuState::Grayed);
  EXPECT_EQ(frame_->MenuItemState(CM_NEWMAP), MenuState::Enabled);
}

TEST_F(FrameWithMaps, CrawlDisablesEveryCommandAndItsEndEnablesThemAll) {
  command_states::CrawlStarted(*frame_);
  ExpectStates(std::begin(kAllCommands), std::end(kAllCommands), MenuState::DisabledAndGrayed);
  command_states::CrawlEnded(*frame_);
  // Also the map commands, though no map window is open.
  ExpectStates(std::begin(kAllCommands), std::end(kAllCommands), MenuState::Enabled);
}

TEST_F(FrameWithMaps, SearchCommandsAreEnabledExactlyWhileAMapWindowIsOpen) {
  // The trace names the stage, since ExpectStates reports only the command's number.
  const auto expect = [this](MenuState state, const char* when) {
    SCOPED_TRACE(when);
    ExpectStates(std::begin(kSearchCommands), std::end(kSearchCommands), state);
  };
  expect(MenuState::Grayed, "at start");
  command_states::CrawlStarted(*frame_);
  command_states::CrawlEnded(*frame_);
  expect(MenuState::Grayed, "after a crawl that opened no window");
  auto* first = OpenMap("one");
  expect(MenuState::Enabled, "one window open");
  command_states::CrawlStarted(*frame_);
  expect(MenuState::DisabledAndGrayed, "during a crawl");
  command_states::CrawlEnded(*frame_);
  expect(MenuState::Enabled, "after a crawl with a window open");
  auto* second = OpenMap("two");
  delete first;
  expect(MenuState::Enabled, "one of two closed");
  delete second;
  expect(MenuState::Grayed, "the last one closed");
}

TEST_F(FrameWithMaps, CloseAllClosesEveryMapWindowAndGraysTheMapCommands) {
  for (const char* title : {"one", "two", "three"}) OpenMap(title);
  ASSERT_EQ(frame_->ChildWindowCount(), 3);
  // Stands before the command is triggered, so that a message box shown while closing would be
  // recorded.
  testing::MessageBoxRecorder boxes;
  frame_->Menu().Action(CM_CLOSECHILDREN)->trigger();
  EXPECT_EQ(frame_->ChildWindowCount(), 0);
  EXPECT_TRUE(frame_->ClientWindow()->subWindowList().isEmpty());
  EXPECT_TRUE(boxes.Requests().empty());
  ExpectMapCommands(MenuState::Grayed);
}

// The window "one" does not refuse and was opened first, yet both must remain: closing windows one
// by one until a refusal would leave 1 instead of 2.
TEST_F(FrameWithMaps, CloseAllClosesNoneWhenOneRefuses) {
  class Refusing : public testing::StandInMapWindow {
   public:
    using StandInMapWindow::StandInMapWindow;
    bool CanClose() override { return false; }
  };
  OpenMap("one");
  auto* refusing = new Refusing(frame_, "refuses");
  ASSERT_TRUE(app_.MakeWindow(refusing));
  EXPECT_FALSE(frame_->CloseChildren());
  EXPECT_EQ(frame_->ChildWindowCount(), 2);
}

TEST_F(FrameWithMaps, TileFillsTheClientWithColumnsOfMapWindows) {
  struct Case {
    int windows;
    int columns;  // distinct left edges
  };
  // The columns match n divided by the whole part of its square root, rounded down. For 3 windows
  // that is 3 / 1 = 3, for 5 it is 5 / 2 = 2, and for 7 it is 7 / 2 = 3, so some columns hold one
  // window more than others.
  const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 2}, {7, 3}};
  // Windows stay open from one case to the next and are only added, so the cases must be in rising
  // order of window count.
  for (const Case& c : cases) {
    while (frame_->ChildWindowCount() < c.windows) OpenMap(QStringLiteral("map"));
    frame_->Menu().Action(CM_TILECHILDREN)->trigger();
    const auto places = SubWindowPlaces();
    ASSERT_EQ(static_cast<int>(places.size()), c.windows);
    const QRect area = frame_->ClientWindow()->viewport()->rect();
    QSet<int> lefts;
    long covered = 0;
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_TRUE(area.contains(places[i])) << c.windows;
      for (size_t j = i + 1; j < places.size(); ++j)
        EXPECT_FALSE(places[i].intersects(places[j])) << c.windows << ": " << i << " and " << j;
      lefts.insert(places[i].left());
      covered += static_cast<long>(places[i].width()) * places[i].height();
    }
    // With every window inside the area and no two overlapping, an equal sum of areas means that
    // no gap is left.
    EXPECT_EQ(covered, static_cast<long>(area.width()) * area.height()) << c.windows;
    EXPECT_EQ(lefts.size(), c.columns) << c.windows;
  }
}

TEST_F(FrameWithMaps, CascadeStepsTheMapWindowsDownAndRight) {
  OpenMap("one");
  OpenMap("two");
  OpenMap("three");
  frame_->Menu().Action(CM_CASCADECHILDREN)->trigger();
  auto places = SubWindowPlaces();
  ASSERT_EQ(places.size(), 3u);
  // Sorted from the top down, because creation order need not be the order in which the cascade
  // places the windows.
  std::sort(places.begin(), places.end(),
            [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  EXPECT_LT(places[0].top(), places[1].top());
  EXPECT_LT(places[0].left(), places[1].left());
  EXPECT_LT(places[1].top(), places[2].top());
}

TEST_F(FrameWithMaps, CascadedWindowsShareOneSizeThatFillsTheClientWithTheStack) {
  // A cascaded window is big enough to read its map, whatever size it had or
  // asked for; the active one stays active, on top of the stack.
  for (int count : {1, 3, 40}) {
    while (frame_->ChildWindowCount() < count) OpenMap(QStringLiteral("map"));
    // Taken before the command, so that the checks at the end notice if cascading activates
    // another window.
    QMdiSubWindow* active = frame_->ClientWindow()->activeSubWindow();
    frame_->Menu().Action(CM_CASCADECHILDREN)->trigger();
    const QRect area = frame_->ClientWindow()->viewport()->rect();
    const auto places = SubWindowPlaces();
    ASSERT_EQ(static_cast<int>(places.size()), count);
    for (const QRect& place : places) {
      EXPECT_TRUE(area.contains(place)) << count;
      EXPECT_EQ(place.size(), places[0].size()) << count;
      EXPECT_GE(place.width(), area.width() / 2) << count;
      EXPECT_GE(place.height(), area.height() / 2) << count;
    }
    // Only the short stacks must reach the bottom right corner; for 40 windows the checks are
    // containment, equal size and at least half the area's width and height.
    if (count <= 3) {
      // Starts as a null rectangle, which leaves the first place unchanged when united with it.
      QRect stack;
      for (const QRect& place : places) stack |= place;
      EXPECT_EQ(stack.bottomRight(), area.bottomRight()) << count;
    }
    EXPECT_EQ(frame_->ClientWindow()->activeSubWindow(), active) << count;
    // StackingOrder lists the windows from the bottom up, so the last one is the topmost.
    EXPECT_EQ(frame_->ClientWindow()->subWindowList(QMdiArea::StackingOrder).last(), active)
        << count;
  }
}

TEST_F(FrameWithMaps, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
  OpenMap("one");
  OpenMap("two");
  for (QMdiSubWindow* sub : frame_->ClientWindow()->subWindowList()) sub->showMinimized();
  frame_->Menu().Action(CM_ARRANGEICONS)->trigger();
  const auto places = SubWindowPlaces();
  ASSERT_EQ(places.size(), 2u);
  // QRect::bottom() is the last row inside a rectangle, so equal values mean that the icons touch
  // the lower edge exactly.
  const int bottom = frame_->ClientWindow()->viewport()->rect().bottom();
  EXPECT_EQ(places[0].bottom(), bottom);
  EXPECT_EQ(places[1].bottom(), bottom);
  EXPECT_EQ(std::min(places[0].left(), places[1].left()), 0);
  EXPECT_FALSE(places[0].intersects(places[1]));
}

TEST_F(FrameWithMaps, WindowMenuListsTheOpenMapWindows) {
  OpenMap("/index.htm");
  OpenMap("/rides/index.htm");
  // The same position, 2, is given to the frame and used to fetch the popup, so the list is looked
  // for in the menu it was assigned to.
  frame_->SetChildMenuPos(2);
  QMenu* window_menu = frame_->Menu().Popup(2);
  // The menu is never opened here, so the signal is sent by hand to have the window list brought
  // up to date before the actions are read.
  emit window_menu->aboutToShow();
  QStringList texts;
  for (QAction* action : window_menu->actions())
    if (!action->isSeparator()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{"&Tile", "&Cascade", "Arrange &Icons", "C&lose all",
                                "&1 /index.htm", "&2 /rides/index.htm"}));
}

}  // namespace
}  // namespace veltrane
