// Search in a map: which names hold a text, lines found forward and backward from
// the mark, and the Search commands of a map window with its find box: the found
// line scrolled into view and drawn on a highlight, "Not found" in the box, the
// missing links stepped through in map order.
#include "ui/shared/map_search.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "message_box_recorder.h"
#include "platform/beep.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/recording_surface.h"
#include "platform/resources.h"
#include "platform/url_opener.h"
#include "started_program.h"
#include "test_maps.h"
#include "ui/map_window/find_box.h"
#include "ui/map_window/map_view.h"
#include "ui/map_window/map_window.h"
#include "ui/map_window/problems_window.h"
#include "ui/shared/map_painter.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

// Each case builds a map of a root and one child and asks the matcher about the child. What is
// searched is the name as shown, not the stored bytes: the offsite "page.htm" is shown behind its
// scheme and host, so a text that begins in the scheme and ends in the path still matches.
TEST(NameMatcher, HoldsTheTextInTheShownName) {
  const struct {
    const char* name;
    // A path that is valid UTF-8 is read as such, otherwise as code page 437, where byte 0x82 is
    // an e with an acute accent. With 255 letters in front, "tail" starts past the part of the
    // name that is shown, so it is not found.
    std::string path;
    LinkKind kind;
    QString text;
    bool match_case;
    bool holds;
  } cases[] = {
      {"ignoring-case", "Docs\\Intro.HTM", LinkKind::Ordinary, "intro.htm", false, true},
      {"match-case-differs", "Docs\\Intro.HTM", LinkKind::Ordinary, "intro", true, false},
      {"match-case-same", "Docs\\Intro.HTM", LinkKind::Ordinary, "Intro", true, true},
      {"absent", "a.htm", LinkKind::Ordinary, "b.htm", false, false},
      {"offsite-across-scheme-and-host", "page.htm", LinkKind::Offsite, "p://ELSEWHERE/pa", false,
       true},
      {"utf8-name-folded", "caf\xC3\xA9.htm", LinkKind::Ordinary, QString::fromUtf8("CAF\xC3\x89"),
       false, true},
      {"ascii-text-in-utf8-name", "caf\xC3\xA9/Index.htm", LinkKind::Ordinary, "INDEX", false,
       true},
      {"cp437-bytes-of-a-name-not-utf8", "\x82t\x82.htm", LinkKind::Ordinary,
       QString::fromUtf8("\xC3\xA9t\xC3\xA9"), false, true},
      {"beyond-the-255-bytes-shown", std::string(255, 'x') + "-tail.htm", LinkKind::Ordinary,
       "tail", false, false},
      {"kelvin-sign-folds-to-k",
       "\xE2\x84\xAA"
       "elvin.htm",
       LinkKind::Ordinary, "kelvin", false, true},
  };
  for (const auto& c : cases) {
    SiteMap map;
    BuildMap(map, {{0, "index.htm"}, {1, c.path, c.kind}});
    const NameMatcher matcher(MapSearch{c.text, c.match_case});
    // The root's first child is the line under test. The root "index.htm" is never asked, so its
    // own letters cannot turn a case true.
    EXPECT_EQ(matcher.Matches(*map.Root->FirstChild), c.holds) << c.name;
  }
}

TEST(FindLine, GoesForwardOrBackwardFromTheMarkAndStopsAtTheEnds) {
  SiteMap map;
  BuildMap(map, {{0, "index.htm"}, {1, "a.htm"}, {1, "b.htm"}, {2, "a2.htm"}, {1, "c.htm"}});
  const MapLineIndex lines(map);
  const NameMatcher a(MapSearch{"a", false});
  // FindLine takes any test of a node, which lets the same walk serve a text search or another
  // condition.
  const auto holds_a = [&a](const LinkNode& node) { return a.Matches(node); };
  const struct {
    const char* name;
    std::int64_t from;
    SearchDirection direction;
    // Here 0 means that nothing was found. FindLine does not wrap around; going on from the other
    // end is left to its callers.
    std::int64_t found;
  } cases[] = {
      {"forward-from-no-mark", 0, SearchDirection::Forward, 2},
      {"forward-from-a-match", 2, SearchDirection::Forward, 4},
      {"forward-past-the-last", 4, SearchDirection::Forward, 0},
      {"backward-from-no-mark", 0, SearchDirection::Backward, 4},
      {"backward-from-a-match", 4, SearchDirection::Backward, 2},
      {"backward-past-the-first", 2, SearchDirection::Backward, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindLine(lines, c.from, c.direction, holds_a), c.found) << c.name;
}

// A shown frame with one map window on a map whose deep line lies far down and
// far right.
class SearchInMapWindow : public ::testing::Test {
 protected:
  void SetUp() override { OpenFrame(); }
  // The frame of the fixture, with `menu` (the program's own when none is given).
  void OpenFrame(const std::optional<MenuTemplate>& menu = std::nullopt) {
    frame_ = testing::ShowMainFrame(application_, menu);
    // The lines come out as: 1 the root, 2 gone-1, 3 to 502 page0 to page499, 503 gone-2, 504 to
    // 542 the nested levels, 543 Deep-Name and 544 gone-3. So pageN stands on line N + 3.
    std::vector<MapLine> lines = {{0, "index.htm"}, {1, "gone-1.htm", LinkKind::Missing}};
    for (int i = 0; i < 500; ++i) lines.push_back({1, "page" + std::to_string(i) + ".htm"});
    lines.push_back({1, "gone-2.htm", LinkKind::Missing});
    // Depth rises by one per line, so these hang below gone-2 as a chain and push the deep name
    // far to the right.
    for (int depth = 2; depth <= 40; ++depth) lines.push_back({depth, "level.htm"});
    lines.push_back({41, "Deep-Name.htm"});
    lines.push_back({1, "gone-3.htm", LinkKind::Missing});
    // Lines count from 1, so the size is the number of the last line, gone-3, and the deep name is
    // the one before it: 544 - 1 = 543.
    deep_line_ = static_cast<std::int64_t>(lines.size()) - 1;
    auto map = std::make_unique<SiteMap>();
    BuildMap(*map, lines);
    ASSERT_TRUE(frame_->CreateChild(std::move(map)));
    window_ = testing::MapWindowsOf(*frame_).front();
    // The Search commands act on the active map window, so the new one is made active here.
    frame_->ClientWindow()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(window_->parentWidget()));
    // Beeps are counted in place of being sounded. The hook refers to this fixture, so the earlier
    // one is kept for CloseFrame to put back.
    previous_beep_ = SetBeepHook([this] { ++beeps_; });
  }
  void TearDown() override { CloseFrame(); }
  void CloseFrame() {
    // The hook goes back first, so nothing that happens while the frame is torn down is counted.
    // The frame pointer clears itself on the delete, which lets OpenFrame be called again
    // afterwards.
    SetBeepHook(previous_beep_);
    delete frame_.data();
  }

  FindBox* OpenFindBox() {
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(frame_->RouteCommand(CM_FIND));
    FindBox* box = FindBox::Of(*frame_);
    EXPECT_NE(box, nullptr);
    return box;
  }

  // The shown name of the marked line; empty with no mark.
  QString Marked() const {
    const std::int64_t line = window_->View->MarkedLine();
    return line == 0 ? QString() : MapPainter::ShownName(window_->View->Lines().Node(line));
  }

  // The highlights the view draws on a paint of its whole viewport.
  std::vector<RecordingSurface::Call> Highlights() {
    RecordingSurface surface;
    window_->View->Paint(surface, window_->View->viewport()->rect());
    return surface.CallsOf(RecordingSurface::Op::Fill);
  }

  // Declared before the frame and destroyed after TearDown has deleted it, since Qt widgets must
  // not outlive their application.
  Application application_{"Veltrane"};
  QPointer<MainFrame> frame_;
  // Not owned: the window belongs to the frame, and the pointer is stale once that window closes.
  MapWindow* window_ = nullptr;
  std::int64_t deep_line_ = 0;
  int beeps_ = 0;
  BeepHook previous_beep_;
};

TEST_F(SearchInMapWindow, FindBoxFindsADeepNameShowsItAndSaysNotFoundInTheBox) {
  testing::MessageBoxRecorder boxes;
  FindBox* box = OpenFindBox();
  ASSERT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isModal());
  EXPECT_FALSE(box->FindNextButton()->isEnabled()) << "nothing to find yet";
  // Typed in small letters while the map holds "Deep-Name.htm": the match also shows that case is
  // ignored by default.
  QTest::keyClicks(box->TextBox(), "deep-name");
  box->FindNextButton()->click();

  MapView& view = *window_->View;
  EXPECT_EQ(view.MarkedLine(), deep_line_);
  EXPECT_EQ(box->Status(), "");
  const QPoint at = view.ScrollPosition();
  // Whole lines only, so a line cut off at the bottom edge would not pass as scrolled into view.
  const int lines_shown = view.viewport()->height() / view.UnitDown();
  EXPECT_GE(deep_line_, at.y());
  EXPECT_LT(deep_line_, at.y() + lines_shown) << "scrolled down to it";
  EXPECT_GT(at.x(), 0) << "and across to its name";
  const std::vector<RecordingSurface::Call> marks = Highlights();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].Color, MapPainter::MarkColor());
  // The highlight starts at the top of the marked line, counted in lines from the scroll position.
  // The unit is read after the paint, because painting makes the view take the units of the
  // surface it drew on.
  EXPECT_EQ(marks[0].Y, static_cast<int>((deep_line_ - at.y()) * view.UnitDown()));

  // Past the only line that holds it, the search goes on once from the top and
  // finds that line again.
  box->FindNextButton()->click();
  EXPECT_EQ(box->Status(), "Passed the end of the map");
  EXPECT_EQ(view.MarkedLine(), deep_line_);
  box->FindPreviousButton()->click();
  EXPECT_EQ(box->Status(), "Passed the start of the map");
  EXPECT_EQ(view.MarkedLine(), deep_line_);
  box->TextBox()->setText("nowhere");
  box->FindNextButton()->click();
  EXPECT_EQ(box->Status(), "Not found");
  EXPECT_EQ(view.MarkedLine(), deep_line_) << "the mark stays where it was";
  box->TextBox()->setText("deep-name");
  box->MatchCaseBox()->setChecked(true);
  box->FindPreviousButton()->click();
  EXPECT_EQ(box->Status(), "Not found") << "the case differs";
  EXPECT_TRUE(boxes.Requests().empty()) << "no message box";
  // With the box in sight its status text reports a failed search, so there is no beep; the hidden
  // box is tried in the next test.
  EXPECT_EQ(beeps_, 0);

  // A click elsewhere in the view takes the mark away.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(view.MarkedLine(), 0);
  EXPECT_TRUE(Highlights().empty());
}

TEST_F(SearchInMapWindow, FindNextAndPreviousRepeatTheLastSearch) {
  EXPECT_TRUE(frame_->RouteCommand(CM_FINDNEXT));
  ASSERT_NE(FindBox::Of(*frame_), nullptr) << "with no search yet, F3 opens the box";
  FindBox::Of(*frame_)->hide();
  LastSearch = MapSearch{"PAGE49", false};
  const struct {
    int command;
    const char* expected;  // the marked line's name
  } steps[] = {
      {CM_FINDNEXT, "page49.htm"},     {CM_FINDNEXT, "page490.htm"},
      {CM_FINDNEXT, "page491.htm"},    {CM_FINDPREVIOUS, "page490.htm"},
      {CM_FINDPREVIOUS, "page49.htm"},
  };
  for (const auto& step : steps) {
    EXPECT_TRUE(frame_->RouteCommand(step.command));
    ASSERT_NE(window_->View->MarkedLine(), 0) << step.expected;
    EXPECT_EQ(MapPainter::ShownName(window_->View->Lines().Node(window_->View->MarkedLine())),
              step.expected);
  }
  EXPECT_EQ(beeps_, 0);
  // Before the first line that holds it, Find Previous goes on from the bottom.
  EXPECT_TRUE(frame_->RouteCommand(CM_FINDPREVIOUS));
  EXPECT_EQ(MapPainter::ShownName(window_->View->Lines().Node(window_->View->MarkedLine())),
            "page499.htm");
  EXPECT_EQ(beeps_, 0);
  LastSearch = MapSearch{"nowhere", false};
  EXPECT_TRUE(frame_->RouteCommand(CM_FINDPREVIOUS));
  EXPECT_EQ(beeps_, 1) << "not found, the box hidden: a beep";
}

TEST_F(SearchInMapWindow, KeysInTheFindBoxAreThoseOfFindNextAndPreviousInTheMenu) {
  // A menu whose Find Next and Find Previous have other keys: the box takes them.
  MenuTemplate menu = *resources::LoadMenu("MENU_1");
  for (MenuPopupTemplate& popup : menu.Popups)
    for (MenuItemTemplate& item : popup.Items) {
      if (item.Id == CM_FINDNEXT) item.Shortcut = QStringLiteral("Ctrl+G");
      if (item.Id == CM_FINDPREVIOUS) item.Shortcut = QStringLiteral("Ctrl+Shift+G");
    }
  // SetUp has already opened a frame with the program's own menu. It must be closed first, or
  // OpenFrame would keep the fixture's own counter as the earlier beep hook.
  CloseFrame();
  OpenFrame(menu);
  FindBox* box = OpenFindBox();
  QTest::keyClicks(box->TextBox(), "page49");
  box->activateWindow();
  // Shortcuts work only in the active window, so the keys wait for the box to become it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(box));
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* marked;
  } steps[] = {
      {"next", Qt::Key_G, Qt::ControlModifier, "page49.htm"},
      {"next-again", Qt::Key_G, Qt::ControlModifier, "page490.htm"},
      {"previous", Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier, "page49.htm"},
      {"f3-is-no-key-of-this-menu", Qt::Key_F3, Qt::NoModifier, "page49.htm"},
  };
  // Ctrl+G marks page49, then page490, and with Shift page49 again. F3 must leave the mark there;
  // if it still worked, the last step would read page490.
  for (const auto& step : steps) {
    QTest::keyClick(box->windowHandle(), step.key, step.modifiers);
    EXPECT_EQ(Marked(), step.marked) << step.name;
  }
  EXPECT_EQ(LastSearch.Text, "page49");
}

// Uses no fixture, because the fixture always opens a map window.
TEST(SearchWithoutAMapWindow, TheSearchCommandsOpenNothing) {
  Application application("Veltrane");
  QPointer<MainFrame> frame = testing::ShowMainFrame(application);
  for (const int id : {CM_FIND, CM_FINDNEXT, CM_FINDPREVIOUS, CM_PROBLEMS}) {
    frame->RouteCommand(id);
    EXPECT_EQ(FindBox::Of(*frame), nullptr) << id;
    EXPECT_EQ(ProblemsWindow::Of(*frame), nullptr) << id;
  }
  // Called directly, without a command: with no active map the search reports NotFound like any
  // other that fails.
  EXPECT_EQ(frame->FindInActiveMap(MapSearch{"index", false}, SearchDirection::Forward),
            SearchOutcome::NotFound);
  // The frame has to go before the application, which leaves scope just after.
  delete frame.data();
}

TEST_F(SearchInMapWindow, TheFindBoxClosesWhenNoMapWindowIsLeft) {
  FindBox* box = OpenFindBox();
  ASSERT_TRUE(box->isVisible());
  auto map = std::make_unique<SiteMap>();
  BuildMap(*map, SmallTree());
  ASSERT_TRUE(frame_->CreateChild(std::move(map)));
  // Two map windows are open here, so one is left after this and the box must stay.
  delete testing::MapWindowsOf(*frame_).back();
  EXPECT_TRUE(box->isVisible()) << "a map window is left to search";
  frame_->RouteCommand(CM_CLOSECHILDREN);
  EXPECT_TRUE(testing::MapWindowsOf(*frame_).empty());
  EXPECT_FALSE(box->isVisible());
  // The window it pointed to was closed by the command above.
  window_ = nullptr;
}

TEST_F(SearchInMapWindow, MissingLinksAreSteppedThroughInMapOrder) {
  QStringList forward;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(frame_->RouteCommand(CM_NEXTMISSING));
    forward << Marked();
  }
  EXPECT_EQ(forward, (QStringList{"gone-1.htm", "gone-2.htm", "gone-3.htm"}));
  EXPECT_TRUE(frame_->RouteCommand(CM_NEXTMISSING));
  // Unlike the text search, this one does not wrap: it beeps and leaves the mark on gone-3.
  EXPECT_EQ(beeps_, 1) << "no missing link after the last";
  EXPECT_EQ(Marked(), "gone-3.htm");
  EXPECT_TRUE(frame_->RouteCommand(CM_PREVIOUSMISSING));
  EXPECT_EQ(Marked(), "gone-2.htm");
}

TEST_F(SearchInMapWindow, KeysOfTheSearchMenuReachTheActiveMapWindow) {
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.data()));
  window_->View->setFocus();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_F8);
  EXPECT_EQ(window_->View->MarkedLine(), 2) << "F8: the first missing link";
  QTest::keyClick(frame_->windowHandle(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_NE(FindBox::Of(*frame_), nullptr);
  EXPECT_TRUE(FindBox::Of(*frame_)->isVisible()) << "Ctrl+F: the find box";
}

TEST_F(SearchInMapWindow, EnterOpensTheMarkedLineAndNothingWithoutAMark) {
  std::vector<QUrl> opened;
  // The hook writes to a local vector, so the earlier hook must be back before the test returns.
  // Only EXPECT is used below, so a failed check does not skip that.
  const UrlOpenerHook previous = SetUrlOpenerHook([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  MapView& view = *window_->View;
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_TRUE(opened.empty()) << "no mark, nothing opened";
  // Without a mark Enter does nothing at all, not even a beep.
  EXPECT_EQ(beeps_, 0);
  // Marks gone-1, which Enter must refuse to open.
  EXPECT_TRUE(frame_->RouteCommand(CM_NEXTMISSING));
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(beeps_, 1) << "a missing link only beeps";
  SetUrlOpenerHook(previous);
}

}  // namespace
}  // namespace veltrane
