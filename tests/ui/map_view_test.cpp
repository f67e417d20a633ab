/*
 * Checks the scrolling view of a map by what it draws, how far its scroll bars reach and how it
 * answers keys, wheel and mouse. Most tests build a ShownView from a list of lines and read back
 * the texts of a paint on a recording surface. A paint makes the view adopt the surface's line
 * height and column width, and the page steps and the scroll range across follow from these. So a
 * test that counts in the fixed units paints once before it scrolls, while the others work in the
 * units of the view's own font.
 */
#include "ui/map_window/map_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/plain_window.h"
#include "platform/recording_surface.h"
#include "test_maps.h"

namespace veltrane {
namespace {

// Fixed pixel sizes of a line and a column for recorded paints, so that the expected coordinates
// do not depend on the font.
constexpr int kLine = 12;
constexpr int kColumn = 8;
// The branch pieces are five columns wide, one box character and four more, which makes 5 * 8 = 40
// pixels in the fixed units.
const QString kTee = QString(QChar(0x251C)) + QString(4, QChar(0x2500));
const QString kCorner = QString(QChar(0x2514)) + QString(4, QChar(0x2500));
const QString kBar = QString(QChar(0x2502)) + QString(4, QChar(' '));

using Drawn = std::tuple<int, int, QString>;

// Keeps the order in which the texts were drawn; the tests rely on it when they take the first or
// the last call.
std::vector<Drawn> TextCalls(const RecordingSurface& surface) {
  std::vector<Drawn> out;
  for (const auto& call : surface.CallsOf(RecordingSurface::Op::Text))
    out.emplace_back(call.X, call.Y, call.Text);
  return out;
}

// A map view in a plain parent window of `width` by `height`.
struct ShownView {
  // Declared before the parent, so it is destroyed after it: the view goes with its parent while
  // the map still exists.
  SiteMap map;
  std::unique_ptr<PlainWindow> parent;
  // Owned by the parent window, not by this struct.
  MapView* view = nullptr;

  // The map is filled before the view is made on it, since the view takes its ranges from the
  // lines.
  explicit ShownView(const std::vector<MapLine>& lines, int width = 640, int height = 480) {
    BuildMap(map, lines);
    parent = std::make_unique<PlainWindow>(nullptr, "parent");
    parent->resize(width, height);
    view = new MapView(parent.get(), QString(), map);
    parent->Create();
    parent->show();
  }
  std::vector<Drawn> Paint(QRect area = QRect(0, 0, 640, 480)) {
    RecordingSurface surface;
    // From this paint on the view itself counts in these units, also for later scrolling.
    surface.SetFixedMetrics(kLine, kColumn);
    view->Paint(surface, area);
    return TextCalls(surface);
  }
};

TEST(MapView, PaintsTheSmallTreeAtItsCoordinates) {
  ShownView shown(SmallTree());
  const std::vector<Drawn> expected = {
      {10, 12, "index.htm"},                                        // line 1: the root, no pieces
      {10, 24, kTee},        {50, 24, "a.htm"},                     // line 2
      {10, 36, kCorner},     {50, 36, "b.htm"},                     // line 3
      {10, 48, kBar},        {50, 48, kCorner}, {90, 48, "c.htm"},  // line 4
  };
  EXPECT_EQ(shown.Paint(), expected);
}

TEST(MapView, ScrollingMovesEveryLineByItsUnits) {
  // Narrower than its lines, so that it scrolls across too.
  ShownView shown(SmallTree(), 80, 480);
  shown.Paint();  // takes the units of the recording surface
  shown.view->ScrollTo(QPoint(0, 1));
  const auto down_one = shown.Paint();
  ASSERT_FALSE(down_one.empty());
  EXPECT_EQ(down_one.front(), Drawn(10, 0, "index.htm"))
      << "line 0 has scrolled out; the root is on top";
  EXPECT_EQ(down_one.back(), Drawn(90, 36, "c.htm"));

  shown.view->ScrollTo(QPoint(2, 0));
  const auto right_two = shown.Paint();
  ASSERT_FALSE(right_two.empty());
  EXPECT_EQ(right_two.front(), Drawn(10 - 2 * kColumn, 12, "index.htm"));
}

TEST(MapView, ScrollRangesAreLinkCountLinesAndTheColumnsTheWidestLineNeeds) {
  struct Case {
    const char* name;
    std::vector<MapLine> lines;
    bool scrolls_across;
  };
  std::vector<MapLine> long_name = {{0, std::string(250, 'n')}, {1, std::string(250, 'm')}};
  const Case cases[] = {{"small-tree", SmallTree(), false},
                        {"lines-longer-than-255-columns", long_name, true},
                        {"five-hundred-lines", RandomTree(500, 20, 3), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownView shown(c.lines);
    const QScrollBar* v = shown.view->verticalScrollBar();
    const QScrollBar* h = shown.view->horizontalScrollBar();
    EXPECT_EQ(v->minimum(), 0);
    // The range ends at the number of lines, not at that number less a page, so the last line can
    // be scrolled to the very top.
    EXPECT_EQ(v->maximum(), shown.map.LinkCount);
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum() > 0, c.scrolls_across);
    EXPECT_EQ(v->singleStep(), 1);
    EXPECT_EQ(h->singleStep(), 1);
    const QSize area = shown.view->viewport()->size();
    // A page is one line less than fits, so one line stays in sight as the reader pages on. The
    // bar across does the same with columns.
    EXPECT_EQ(v->pageStep(), area.height() / shown.view->UnitDown() - 1);
    EXPECT_EQ(h->pageStep(), area.width() / shown.view->UnitAcross() - 1);
    EXPECT_TRUE(v->hasTracking() && h->hasTracking()) << "the content follows a dragged thumb";
  }
}

TEST(MapView, UnitsComeFromTheFontAndSetThePageSteps) {
  ShownView shown(RandomTree(500, 20, 3), 640, 400);
  const QFontMetrics metrics(shown.view->Font());
  // No recorded paint has run yet, so these are still the units of the view's font.
  EXPECT_EQ(shown.view->UnitAcross(), metrics.averageCharWidth());
  EXPECT_EQ(shown.view->UnitDown(), metrics.height());

  RecordingSurface surface;
  surface.SetFixedMetrics(20, 10);
  // Even a paint of a small corner switches the units, and the page steps must follow at once: a
  // viewport 375 pixels high would page by 375 / 20 - 1 = 17 lines.
  shown.view->Paint(surface, QRect(0, 0, 10, 10));
  EXPECT_EQ(shown.view->UnitAcross(), 10);
  EXPECT_EQ(shown.view->UnitDown(), 20);
  const QSize area = shown.view->viewport()->size();
  EXPECT_EQ(shown.view->verticalScrollBar()->pageStep(), area.height() / 20 - 1);
  EXPECT_EQ(shown.view->horizontalScrollBar()->pageStep(), area.width() / 10 - 1);
}

TEST(MapView, PaintLeavesTheWalkPositionWhereItStands) {
  ShownView shown(RandomTree(300, 20, 5));
  // Scrolled far down, so that the paint has to start in the middle of the map and not at the
  // root.
  shown.view->ScrollTo(QPoint(3, 120));
  LinkNode* const first = shown.map.Root->FirstChild;
  // The walk position is kept in the map itself, not in the view. A paint may come at any moment,
  // so it must not move a walk that other code has under way.
  shown.map.Cursor = first;
  shown.map.Depth = 1;
  shown.Paint();
  EXPECT_EQ(shown.map.Cursor, first);
  EXPECT_EQ(shown.map.Depth, 1);

  // And through a real paint of the widget.
  QImage image(shown.view->viewport()->size(), QImage::Format_RGB32);
  shown.view->viewport()->render(&image);
  EXPECT_EQ(shown.map.Cursor, first);
  EXPECT_EQ(shown.map.Depth, 1);
}

TEST(MapView, FontIsFixedPitchWithTheBoxCharacters) {
  ShownView shown(SmallTree());
  const QFont& font = shown.view->Font();
  // QFontInfo tells which font was really found, while QFont only holds the one asked for.
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono");
  const QFontMetrics metrics(font);
  // These four characters make up the branch pieces. If one were wider or narrower than a letter,
  // the lines of the tree would not meet and names would stand off their columns.
  for (char16_t box : {u'\u2502', u'\u251C', u'\u2514', u'\u2500'}) {
    EXPECT_TRUE(metrics.inFont(QChar(box))) << static_cast<int>(box);
    EXPECT_EQ(metrics.horizontalAdvance(QChar(box)), metrics.horizontalAdvance('a'));
  }
}

TEST(MapView, KeepsItsWindowBackgroundWhileDisabled) {
  // A crawl or a print job disables the map windows; their maps stay as they look.
  ShownView shown(SmallTree(), 400, 300);
  QImage enabled(shown.view->viewport()->size(), QImage::Format_RGB32);
  shown.view->viewport()->render(&enabled);
  shown.parent->setEnabled(false);
  QImage disabled(shown.view->viewport()->size(), QImage::Format_RGB32);
  shown.view->viewport()->render(&disabled);
  // Right of and below the four short lines, where only the background is painted.
  const QPoint empty(300, 250);
  EXPECT_EQ(disabled.pixelColor(empty), enabled.pixelColor(empty));
  // The colour is taken from the Active group by name, because a disabled widget would otherwise
  // pick its colours from the Disabled group.
  EXPECT_EQ(enabled.pixelColor(empty),
            shown.view->palette().color(QPalette::Active, QPalette::Base));
}

TEST(MapView, FitsItsParentBelowTheBar) {
  struct Case {
    const char* name;
    QSize parent;
  };
  const Case cases[] = {
      {"narrow", QSize(300, 200)}, {"wide", QSize(1200, 900)}, {"bar-only", QSize(400, 20)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownView shown(SmallTree(), c.parent.width(), c.parent.height());
    // The view starts 1 pixel in and below a bar 20 pixels high. A parent of 300 by 200 gives a
    // height of 180, and one as high as the bar alone gives a height of 0.
    EXPECT_EQ(shown.view->geometry(), QRect(1, 20, c.parent.width(), c.parent.height() - 20));
    EXPECT_TRUE(shown.view->windowTitle().isEmpty());
  }
}

TEST(MapView, ScrollsTowardsTheMouseHeldOutside) {
  ShownView shown(RandomTree(500, 20, 9), 400, 300);
  QWidget* viewport = shown.view->viewport();
  QScrollBar* v = shown.view->verticalScrollBar();
  // The press has to start inside the view; the drag then leaves it through the bottom edge.
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  // Built by hand to carry the left button as held during the move. It is sent only once, so the
  // steps that follow must come from the view's timer.
  QMouseEvent below(QEvent::MouseMove, QPointF(50, viewport->height() + 30),
                    viewport->mapToGlobal(QPointF(50, viewport->height() + 30)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &below);
  // Waits for a few steps of the timer (a busy machine may delay them).
  for (int waited = 0; v->value() < 3 && waited < 5000; waited += 10) QTest::qWait(10);
  EXPECT_GE(v->value(), 3) << "it scrolls on while the button is held outside";
  EXPECT_EQ(shown.view->horizontalScrollBar()->value(), 0);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                      QPoint(50, viewport->height() + 30));
  const int scrolled = v->value();
  // Long enough for three more steps, had the timer gone on.
  QTest::qWait(3 * MapView::kAutoScrollInterval);
  EXPECT_EQ(v->value(), scrolled) << "and stops when it is released";
}

TEST(MapView, HomeEndAndTheirControlFormsGoToTheEdgesOfTheMap) {
  // Home and End go across, Ctrl+Home and Ctrl+End down; the other direction
  // stays where it was.
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool to_end;
    bool across;
  };
  // Keys of the number pad carry a modifier of their own, which must not be taken for a different
  // command.
  const Case cases[] = {
      {"home", Qt::Key_Home, Qt::NoModifier, false, true},
      {"end", Qt::Key_End, Qt::NoModifier, true, true},
      {"ctrl-home", Qt::Key_Home, Qt::ControlModifier, false, false},
      {"ctrl-end", Qt::Key_End, Qt::ControlModifier, true, false},
      {"keypad-end", Qt::Key_End, Qt::KeypadModifier, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownView shown(RandomTree(500, 20, 3), 400, 300);
    const QScrollBar* h = shown.view->horizontalScrollBar();
    const QScrollBar* v = shown.view->verticalScrollBar();
    // Away from the edges both ways, so a move in the wrong direction would show.
    const QPoint start(40, 100);
    shown.view->ScrollTo(start);
    QTest::keyClick(shown.view, c.key, c.modifiers);
    const QScrollBar* moved = c.across ? h : v;
    EXPECT_EQ(moved->value(), c.to_end ? moved->maximum() : 0);
    EXPECT_EQ(c.across ? v->value() : h->value(), c.across ? start.y() : start.x());
  }
}

TEST(MapView, ShiftWheelScrollsSidewaysAsFarAsTheWheelScrollsDown) {
  struct Case {
    const char* name;
    int angle;  // a wheel turn towards the user is negative
    int sign;   // the direction the view scrolls: 1 down or right
  };
  const Case cases[] = {{"towards-the-user", -120, 1}, {"away-from-the-user", 120, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same arguments give both views the same tree, and so the same ranges, which makes their
    // moves comparable.
    ShownView plain(RandomTree(500, 20, 3), 400, 300);
    ShownView shifted(RandomTree(500, 20, 3), 400, 300);
    const QPoint start(40, 100);
    // The first index is the view, 1 being the one with Shift; the second is the direction, 0
    // across and 1 down.
    int moved[2][2] = {};
    ShownView* views[2] = {&plain, &shifted};
    for (int i = 0; i < 2; ++i) {
      MapView* view = views[i]->view;
      view->ScrollTo(start);
      const QPointF at(50, 50);
      // The pixel distance is left empty, so only the angle counts. 120 is one notch of a common
      // wheel.
      QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, c.angle),
                        Qt::NoButton, i == 0 ? Qt::NoModifier : Qt::ShiftModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(view->viewport(), &wheel);
      moved[i][0] = view->ScrollPosition().x() - start.x();
      moved[i][1] = view->ScrollPosition().y() - start.y();
    }
    EXPECT_EQ(moved[0][0], 0) << "the wheel alone scrolls down, not across";
    // Multiplied by the sign, a move in the expected direction is positive for both turns of the
    // wheel.
    EXPECT_GT(moved[0][1] * c.sign, 0);
    EXPECT_EQ(moved[1][1], 0) << "with Shift it does not scroll down";
    EXPECT_EQ(moved[1][0], moved[0][1]) << "it scrolls across as many columns as lines";
  }
}

TEST(MapView, TheEndOfTheWidestLineCanBeScrolledIntoView) {
  struct Case {
    const char* name;
    std::vector<MapLine> lines;
    QString widest;  // the name that ends furthest right
  };
  std::vector<MapLine> deep = Chain(120);
  std::vector<MapLine> long_and_deep = Chain(60);
  // The widest line need not be the deepest. About 30 levels down, 200 letters end near 10 + 30 *
  // 40 + 200 * 8 = 2810 pixels, further right than the short name at level 60.
  long_and_deep[30].path = std::string(200, 'w');
  std::vector<MapLine> deep_offsite = Chain(70);
  deep_offsite.push_back({71, "far/away.htm", LinkKind::Offsite});
  std::vector<MapLine> two_byte_letters = Chain(55);
  std::string e_acute;
  // Two bytes for one letter: the name has 200 bytes but takes 100 columns. A range counted in
  // bytes would go 100 columns too far.
  for (int i = 0; i < 100; ++i) e_acute += "\xC3\xA9";
  two_byte_letters.push_back({56, e_acute});
  const Case cases[] = {
      {"a-chain-120-levels-deep", deep, "level120.htm"},
      {"a-long-name-halfway-down", long_and_deep, QString(200, QLatin1Char('w'))},
      {"an-offsite-link-at-the-bottom", deep_offsite, "http://elsewhere/far/away.htm"},
      {"letters-of-two-bytes-are-one-column", two_byte_letters, QString(100, QChar(0xE9))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownView shown(c.lines, 640, 480);
    shown.Paint();  // the units of the recording surface
    const QScrollBar* h = shown.view->horizontalScrollBar();
    EXPECT_GT(h->maximum(), 0);
    const int width = shown.view->viewport()->width();
    shown.view->ScrollTo(QPoint(h->maximum(), 0));
    // Far higher than the window, so that the widest line is drawn without scrolling down to it.
    const auto calls = shown.Paint(QRect(0, 0, width, 100000));
    const auto widest = std::find_if(calls.begin(), calls.end(),
                                     [&](const Drawn& d) { return std::get<2>(d) == c.widest; });
    ASSERT_NE(widest, calls.end()) << "the widest name is in view";
    const int end = std::get<0>(*widest) + kColumn * static_cast<int>(c.widest.size());
    EXPECT_LE(end, width) << "its last character shows";
    // Together the two checks leave the end one column of play: in a viewport 640 wide it must lie
    // from 633 to 640.
    EXPECT_GT(end, width - kColumn) << "at the right edge: the range goes no further";
  }
}

TEST(MapView, EndOnAMapNarrowerThanTheViewShowsEveryLine) {
  // Every line fits: End and scrolling fully right leave the map where it is,
  // never an empty view.
  ShownView shown(SmallTree(), 640, 480);
  const auto before = shown.Paint();
  QTest::keyClick(shown.view, Qt::Key_End);
  EXPECT_EQ(shown.view->horizontalScrollBar()->maximum(), 0);
  // The range across is 0 here, so the wish for column 1000 is cut back to 0.
  shown.view->ScrollTo(QPoint(1000, 0));
  EXPECT_EQ(shown.view->ScrollPosition().x(), 0);
  EXPECT_EQ(shown.Paint(), before);
}

TEST(MapView, ReachesTheLastLineOfALargeMap) {
  ShownView shown(RandomTree(5000, 8, 1), 640, 480);
  shown.Paint();
  // The greatest position down, which puts the last line on top. At 12 pixels a line it lies 5000
  // * 12 = 60000 pixels into the map.
  shown.view->ScrollTo(QPoint(0, shown.map.LinkCount));
  const auto calls = shown.Paint(QRect(0, 0, 640, kLine));
  ASSERT_FALSE(calls.empty());
  // A name is drawn after its branch pieces, so the last call of a paint one line high is the name
  // of that line.
  EXPECT_EQ(std::get<2>(calls.back()), "page4999.htm")
      << "line LinkCount stands at the top, past 32767 pixels";
  EXPECT_EQ(std::get<1>(calls.back()), 0);
}

}  // namespace
}  // namespace veltrane
