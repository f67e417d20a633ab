/*
 * Checks a map window inside a real main frame: its number, titles and menu entries, its size and
 * view, the painting of its count bar and the routing of its commands. Each test builds a Shell,
 * opens windows through it and reads the result from the widgets. The bar is checked in two ways:
 * PaintBar draws on a RecordingSurface, which gives the exact calls, and the window is rendered to
 * an image, which is compared with the bar's bitmap. Counts are set straight in the map, so no
 * site has to be crawled.
 */
#include "ui/map_window/map_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/recording_surface.h"
#include "test_maps.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/bar_layout.h"
#include "ui/map_window/map_view.h"
#include "ui_test_support.h"

namespace veltrane {
namespace {

// The commands that need a map.
constexpr int kMapCommands[] = {CM_PRINTMAP,     CM_SAVEMAP,         CM_ARRANGEICONS,
                                CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};

// A map window whose Save Map and Print Map count their calls.
class CountingMapWindow : public MapWindow {
 public:
  using MapWindow::MapWindow;
  // Counts instead of calling the base class, so no save dialog opens and the routing can be
  // tested alone. The same goes for PrintMap.
  void SaveMap() override { ++saves; }
  void PrintMap() override { ++prints; }
  int saves = 0;
  int prints = 0;
};

// A shown main frame, its About window closed, and map windows opened in it by
// the frame's child creation.
struct Shell {
  Application application{"Veltrane"};
  MainFrame* frame = nullptr;

  Shell() {
    frame = testing::ShowMainFrame(application);
    EXPECT_EQ(frame->ChildWindowCount(), 0);
  }
  // The frame is deleted in the body, before the members are destroyed, so the application is
  // still there while the windows go.
  ~Shell() { delete frame; }

  // A map window for a new map of `home`, made by the frame's child creation
  // with `run` as the options of the run that made it.
  MapWindow* Open(const std::string& home = "index.htm", const ReportRunOptions& run = {}) {
    EXPECT_TRUE(frame->CreateChild(NewSmallMap(home), {run, {}, nullptr}));
    return dynamic_cast<MapWindow*>(frame->ChildWindows().back());
  }
  // A map window whose Save Map and Print Map count their calls.
  CountingMapWindow* OpenCounting() {
    // CreateChild makes a plain MapWindow, so this does its work by hand: it picks the next free
    // number and has the application make the window.
    auto* window = new CountingMapWindow(*frame, "index.htm", MapWindow::NextWindowNumber(*frame),
                                         NewSmallMap("index.htm"));
    EXPECT_TRUE(application.MakeWindow(window));
    return window;
  }
  static QMdiSubWindow* Sub(MapWindow* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
  }
  // Closes `window` as the user does, from its sub-window.
  static void Close(MapWindow* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    // close() leaves the deletion pending. Running it here means that `window` no longer exists
    // when this returns, and that the frame's child count is already up to date.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The states come in the order of kMapCommands, one for each command, so that they can be
  // compared with the two vectors below.
  std::vector<MenuState> MapCommandStates() const {
    std::vector<MenuState> states;
    for (int id : kMapCommands) states.push_back(frame->MenuItemState(id));
    return states;
  }
};

// The 6 has to match the number of entries in kMapCommands, or the comparisons fail whatever the
// states are.
const std::vector<MenuState> kAllEnabled(6, MenuState::Enabled);
const std::vector<MenuState> kAllGrayed(6, MenuState::Grayed);

TEST(MapWindow, TakesTheSmallestFreeNumber) {
  Shell shell;
  MapWindow* first = shell.Open();
  MapWindow* second = shell.Open();
  MapWindow* third = shell.Open();
  EXPECT_EQ(first->WindowNumber, 1);
  EXPECT_EQ(second->WindowNumber, 2);
  EXPECT_EQ(third->WindowNumber, 3);
  // With 2 closed, 1 and 3 are still taken. The next window therefore gets 2, and the one after it
  // gets 4.
  Shell::Close(second);
  EXPECT_EQ(shell.frame->ChildWindowCount(), 2);
  EXPECT_EQ(shell.Open()->WindowNumber, 2) << "the number of a closed window is used again";
  EXPECT_EQ(shell.Open()->WindowNumber, 4);
}

TEST(MapWindow, ClosingTheLastMapWindowGraysTheMapCommands) {
  Shell shell;
  EXPECT_EQ(shell.MapCommandStates(), kAllGrayed) << "before the first map";
  MapWindow* first = shell.Open();
  MapWindow* second = shell.Open();
  EXPECT_EQ(shell.MapCommandStates(), kAllEnabled);
  // Closes the older window first, so the commands must follow the number of open windows and not
  // the fate of the first one.
  Shell::Close(first);
  EXPECT_EQ(shell.MapCommandStates(), kAllEnabled) << "one map window is still open";
  Shell::Close(second);
  EXPECT_EQ(shell.MapCommandStates(), kAllGrayed);
  EXPECT_EQ(shell.frame->ChildWindowCount(), 0);
  shell.Open();
  EXPECT_EQ(shell.MapCommandStates(), kAllEnabled) << "the next map enables them again";
}

TEST(MapWindow, TheWindowMenuTellsMapsOfOneTitleApartByTheirBaseDirectories) {
  Shell shell;
  // Opens a map with a chosen base directory in its run options, which is all that tells two maps
  // of the same title apart.
  const auto open_in = [&shell](const char* base_dir, const std::string& home) {
    ReportRunOptions run;
    run.BaseDir = base_dir;
    shell.Open(home, run);
  };
  // Two maps share the title index.html and must show their directories. about.html is the only
  // one of its title and stays without.
  open_in("/srv/one", "index.html");
  open_in("/srv/two & more", "index.html");
  open_in("/srv/three", "about.html");
  shell.frame->SetChildMenuPos(2);  // "&Window", as the program sets it
  QMenu* window_menu = shell.frame->Menu().Popup(2);
  ASSERT_NE(window_menu, nullptr);
  // The list of windows is read after this signal, which Qt sends just before a menu opens.
  // Sending it by hand avoids showing the menu.
  emit window_menu->aboutToShow();
  QStringList listed;
  for (QAction* action : window_menu->actions())
    if (action->text().startsWith('&')) listed << action->text();
  // Other entries of the menu may also begin with an ampersand, so only the last three are
  // compared. The ampersand in the second path is doubled because Qt would take a single one as
  // the mark of a shortcut key.
  EXPECT_EQ(listed.mid(listed.size() - 3),
            (QStringList{"&1 index.html (/srv/one)", "&2 index.html (/srv/two && more)",
                         "&3 about.html"}));
}

TEST(MapWindow, ChildCreationTitlesTheWindowWithTheHomePage) {
  Shell shell;
  MapWindow* window = shell.Open("start/home.htm");
  EXPECT_EQ(window->windowTitle(), "start/home.htm");
  EXPECT_EQ(window->Map->Root->Path, "start/home.htm");
  EXPECT_EQ(window->ParentWindow(), shell.frame);
  // A null map is refused and leaves no half-made window behind, so the count below is still 1.
  EXPECT_FALSE(shell.frame->CreateChild(nullptr)) << "no map, no window";
  EXPECT_EQ(shell.frame->ChildWindowCount(), 1);
}

TEST(MapWindow, OpensMaximisedAsAnMdiChildOfItsClass) {
  Shell shell;
  MapWindow* window = shell.Open("home/start.htm");
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(sub->windowTitle(), "home/start.htm");
  EXPECT_STREQ(window->ClassName(), "MapChildren");
  EXPECT_FALSE(window->windowIcon().isNull()) << "the ACHLD icon";
  EXPECT_EQ(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
  // The caption columns used by the bar tests below are positions within this bitmap of 640 by 20
  // pixels.
  EXPECT_EQ(window->BarBitmap.Image.size(), QSize(640, 20));
  EXPECT_EQ(window->View->ParentWindow(), window);
  EXPECT_EQ(window->ChildWindowCount(), 1) << "the view is its one child window";
}

TEST(MapWindow, MaximisedItsNameStandsInTheFramesTitle) {
  Shell shell;
  MapWindow* first = shell.Open("club/index.htm");
  // The title is read only after the queued events have run, here and after each later change.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shell.frame->windowTitle(), "Veltrane - [club/index.htm]");
  MapWindow* second = shell.Open("rides.htm");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shell.frame->windowTitle(), "Veltrane - [rides.htm]") << "the active one's";
  // Only a maximised child lends its name to the frame. Once this one is restored the brackets go,
  // although the window is still active.
  Shell::Sub(second)->showNormal();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shell.frame->windowTitle(), "Veltrane") << "restored, it shows its own title bar";
  Shell::Close(second);
  Shell::Close(first);
  EXPECT_EQ(shell.frame->windowTitle(), "Veltrane");
}

TEST(MapWindow, RestoredItKeepsTheWholeBarAndSomeLinesOfTheMap) {
  Shell shell;
  MapWindow* window = shell.Open();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  sub->showNormal();
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(window->width(), window->BarBitmap.Width()) << "the whole bar shows";
  EXPECT_GE(window->View->height(), 10 * window->View->UnitDown()) << "and ten lines at least";
  // The sub-window is a child of this viewport, so its geometry and this rectangle share one
  // coordinate system.
  const QRect area = shell.frame->ClientWindow()->viewport()->rect();
  EXPECT_TRUE(area.contains(sub->geometry())) << "inside the frame's client area";
}

TEST(MapWindow, ViewFillsTheClientAreaBelowTheBar) {
  Shell shell;
  MapWindow* window = shell.Open();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  sub->showNormal();
  for (const QSize size : {QSize(500, 300), QSize(900, 700), QSize(300, 120)}) {
    sub->resize(size);
    const QRect client = window->rect();
    // The view starts one pixel from the left but is as wide as the client area. With a client 500
    // wide it covers columns 1 to 500, while the client ends at 499.
    EXPECT_EQ(window->View->geometry(), QRect(1, 20, client.width(), client.height() - 20))
        << size.width() << "x" << size.height();
  }
}

TEST(MapWindow, BarShowsTheThreeCountsLeftOfTheirCaptions) {
  struct Case {
    const char* name;
    int missing, offsite, circular;
    QString missing_text, offsite_text, circular_text;
  };
  const Case cases[] = {
      {"no-missing-circular-or-offsite", 0, 0, 0, "0", "0", "0"},
      {"counts-of-each", 3, 17, 250, "3", "17", "250"},
      {"beyond-four-digits-shown-in-full", 12345, 9999, 10000, "12345", "9999", "10000"},
      {"a-richly-linked-site", 12000, 12000, 168001, "12000", "12000", "168001"},
      {"millions", 1400001, 1400001, 1400001, "1400001", "1400001", "1400001"},
      {"largest", 2147483647, 1000000, 2147483647, "2147483647", "1000000", "2147483647"},
  };
  // Each count's place, where its caption begins in the bitmap and where the
  // caption before it ends (the bar's frame for the first).
  const QPoint places[] = {{30, 2}, {400, 2}, {210, 2}};
  // The first column of each caption in the bitmap. The missing count stands at 30 and its caption
  // begins at 70, which leaves 40 pixels for the count and its gap.
  const int captions[] = {70, 430, 240};
  const int before[] = {2, 350, 172};
  // All these arrays share one index, in the order the counts are drawn: missing, offsite,
  // circular. On the bar itself circular stands between the other two, at 210 against 30 and 400.
  const BarField fields[] = {kMissingField, kOffsiteField, kCircularField};
  Shell shell;
  MapWindow* window = shell.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Map->MissingCount = c.missing;
    window->Map->OffsiteCount = c.offsite;
    window->Map->CircularCount = c.circular;
    RecordingSurface surface;
    const QFont window_font = window->font();
    // PaintBar starts from the font already selected, so selecting the window's font gives it
    // something known to shrink and to restore.
    surface.SelectFont(window_font);
    window->PaintBar(surface, QRect(0, 0, 800, 500));
    const auto& calls = surface.Calls();
    // One bitmap and three texts. This is an ASSERT because the lines below index the calls.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Kind, RecordingSurface::Op::Bitmap);
    EXPECT_EQ(calls[0].Text.toUpper(), "MESSAGEBAR");
    EXPECT_EQ(QRect(calls[0].X, calls[0].Y, calls[0].X2, calls[0].Y2), QRect(0, 0, 800, 500))
        << "copied 1:1 from the top-left corner, as large as the client area";
    const QString texts[] = {c.missing_text, c.offsite_text, c.circular_text};
    // The three counts share one font, so a single count too wide for its room makes all of them
    // smaller. The sum is therefore done for all three before any is checked.
    bool all_fit_the_window_font = true;
    for (int i = 0; i < 3; ++i)
      all_fit_the_window_font =
          all_fit_the_window_font &&
          QFontMetrics(window_font).horizontalAdvance(texts[i]) <= BarCountRoom(fields[i]);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(texts[i].toStdString());
      // Call 0 is the bitmap, so count i is call i + 1.
      const auto& call = calls[static_cast<std::size_t>(i) + 1];
      EXPECT_EQ(call.Kind, RecordingSurface::Op::Text);
      EXPECT_EQ(call.Text, texts[i]);
      EXPECT_EQ(call.Y, 2);
      EXPECT_EQ(call.Color, QColor(0, 0, 0));
      EXPECT_EQ(call.Mode, DrawingSurface::BackgroundMode::Transparent);
      EXPECT_EQ(call.Font, calls[1].Font) << "one font for all three";
      // Measured in the font really used, which may be smaller than the window's.
      const int wide = QFontMetrics(call.Font).horizontalAdvance(texts[i]);
      EXPECT_LE(call.X + wide + kBarCountGap, captions[i]) << "a few pixels before its caption";
      EXPECT_GT(call.X, before[i]) << "right of what stands before it";
      // A count keeps its place only if its width and the gap fit before the caption, for example
      // within 430 - 400 = 30 pixels for offsite. A wider one may start further left, down to the
      // limit in `before`.
      if (QFontMetrics(window_font).horizontalAdvance(texts[i]) + kBarCountGap <=
          captions[i] - places[i].x()) {
        EXPECT_EQ(call.X, places[i].x()) << "a count that fits stands at its place";
      }
      if (all_fit_the_window_font) {
        EXPECT_EQ(call.Font, window_font) << "drawn as it is, not squeezed";
      } else {
        EXPECT_EQ(QFontInfo(call.Font).family(), QFontInfo(window_font).family());
        EXPECT_EQ(call.Font.stretch(), window_font.stretch()) << "smaller, not narrowed";
      }
    }
    EXPECT_EQ(surface.CurrentFont(), window_font) << "the font is restored";
    // SetBackgroundMode returns the mode it replaces. Getting Opaque back shows that the
    // Transparent used for the counts was undone.
    EXPECT_EQ(surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Opaque),
              DrawingSurface::BackgroundMode::Opaque)
        << "the background mode is restored";
  }
}

TEST(MapWindow, ANarrowBarShowsTheFieldsThatFitWholeAndNothingCut) {
  Shell shell;
  MapWindow* window = shell.Open();
  // Large counts on a bar narrower than its bitmap of 640, so there is not room for everything at
  // the bitmap's own positions.
  window->Map->MissingCount = 12000;
  window->Map->CircularCount = 168001;
  window->Map->OffsiteCount = 1400001;
  const QImage& bar = window->BarBitmap.Image;
  for (const int width : {500, 400, 300}) {
    SCOPED_TRACE(width);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    sub->showNormal();
    // The sub-window is wider than the map window by its own borders. Adding that difference makes
    // the map window itself `width` pixels wide.
    sub->resize(width + (sub->width() - window->width()), 300);
    QImage shown(window->size(), QImage::Format_RGB32);
    window->render(&shown);
    // Each caption of the bitmap appears whole or not at all: look for its first
    // column of pixels anywhere along the bar, then compare the whole caption.
    int whole = 0;
    // Each pair is a caption's span in the bitmap, from its first column up to but not including
    // the second number, so 70 to 172 is 102 columns.
    for (const auto& [from, to] : {std::pair{70, 172}, std::pair{240, 350}, std::pair{430, 540}}) {
      // A caption may have moved on a narrow bar, so every starting column is tried at which the
      // whole caption would still fit in the window.
      for (int x = 0; x + (to - from) <= shown.width(); ++x) {
        bool same = true;
        for (int dx = 0; same && dx < to - from; ++dx)
          for (int y = 5; same && y <= 15; ++y)
            same = shown.pixelColor(x + dx, y) == bar.pixelColor(from + dx, y);
        if (same) {
          ++whole;
          break;
        }
      }
    }
    // Without this a bar showing no caption and no count would pass, since 0 equals 0 below.
    EXPECT_GE(whole, 1);
    RecordingSurface surface;
    surface.SelectFont(window->font());
    // Paints a second time, on the recorder, because the image cannot tell how many counts were
    // drawn or where each ends.
    window->PaintBar(surface, window->rect());
    const auto texts = surface.CallsOf(RecordingSurface::Op::Text);
    EXPECT_EQ(static_cast<int>(texts.size()), whole) << "a count for each caption shown";
    for (const auto& text : texts)
      EXPECT_LE(text.X + QFontMetrics(text.Font).horizontalAdvance(text.Text), window->width());
  }
}

TEST(MapWindow, LargeCountsLeaveTheCaptionsAsTheBitmapHasThem) {
  Shell shell;
  MapWindow* window = shell.Open();
  // The largest int has ten digits, far more than the 40 pixels before its caption were laid out
  // for.
  window->Map->MissingCount = 2147483647;
  window->Map->CircularCount = 280001;
  window->Map->OffsiteCount = 1000000;
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  sub->showNormal();
  // Wide enough for the whole bitmap of 640, so each caption has to stand at its own place and is
  // compared there directly.
  sub->resize(900, 300);
  QImage shown(window->size(), QImage::Format_RGB32);
  window->render(&shown);
  const QImage& bar = window->BarBitmap.Image;
  // From one pixel left of each caption to its end, nothing but the bitmap.
  for (const auto& [from, to] : {std::pair{69, 172}, std::pair{239, 350}, std::pair{429, 540}}) {
    // Counts differing pixels instead of stopping at the first, so a failure shows how much of the
    // caption was painted over.
    int differing = 0;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < MapWindow::kBarHeight; ++y)
        if (shown.pixelColor(x, y) != bar.pixelColor(x, y)) ++differing;
    // The span starts one pixel before the caption, hence the 1 added to name the caption's real
    // column.
    EXPECT_EQ(differing, 0) << "caption from x " << from + 1;
  }
}

TEST(MapWindow, BarBitmapLandsOneToOneAndTheBarGoesOnInGrey) {
  Shell shell;
  MapWindow* window = shell.Open();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  sub->showNormal();
  // Wider than the bitmap, so that there is bar left to its right to look at.
  sub->resize(900, 400);
  QImage shown(window->size(), QImage::Format_RGB32);
  window->render(&shown);
  const QImage& bar = window->BarBitmap.Image;
  // The points include both extremes of the bitmap, (0, 0) and (639, 19), so a shift or a scaling
  // is likely to show. Column 800 below lies beyond its last column.
  for (const QPoint at :
       {QPoint(0, 0), QPoint(5, 5), QPoint(120, 10), QPoint(639, 19), QPoint(300, 18)})
    EXPECT_EQ(shown.pixelColor(at), bar.pixelColor(at)) << at.x() << "," << at.y();
  EXPECT_EQ(shown.pixelColor(800, 10), QColor(192, 192, 192)) << "right of the bitmap";
}

TEST(MapWindow, SaveMapAndPrintMapReachTheActiveWindow) {
  Shell shell;
  CountingMapWindow* first = shell.OpenCounting();
  CountingMapWindow* second = shell.OpenCounting();
  MdiClient* client = shell.frame->ClientWindow();
  // The second window was opened last, so the first gets the commands only if the frame follows
  // the active sub-window.
  client->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  EXPECT_TRUE(shell.frame->RouteCommand(CM_SAVEMAP));
  EXPECT_TRUE(shell.frame->RouteCommand(CM_PRINTMAP));
  client->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
  EXPECT_TRUE(shell.frame->RouteCommand(CM_PRINTMAP));
  // The counters are kept per window, so a command that reached both windows, or the wrong one,
  // shows here.
  EXPECT_EQ(first->saves, 1);
  EXPECT_EQ(first->prints, 1);
  EXPECT_EQ(second->saves, 0);
  EXPECT_EQ(second->prints, 1);

  // From the view, which passes them on to its window.
  EXPECT_FALSE(second->View->HandleCommand(CM_SAVEMAP));
  // Climbs from the view through its parents and stops at the first window that takes the command.
  // The view declined it above, so the map window handles it, exactly once.
  for (Window* w = second->View; w != nullptr; w = w->ParentWindow())
    if (w->HandleCommand(CM_SAVEMAP)) break;
  EXPECT_EQ(second->saves, 1);
}

}  // namespace
}  // namespace veltrane
