/*
 * Drives the New Map command from the answered dialog through the crawl to a map window or an
 * error message. NewMap returns only after both the dialog and the crawl are over, so a test first
 * arms its interruption with DuringTheNextCrawl and its answer with AnswerNewMap, then calls
 * NewMap and looks at what is left. Globals such as ActiveProgressWindow, CancelRequested and
 * NewMapFields carry state from one run to the next inside a test. The ending tests run the whole
 * program without the fixture, and the last two tests check the text helpers alone.
 */
#include "ui/new_map/new_map_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "../crawl/crawl_test_support.h"
#include "crawl/crawl_progress.h"
#include "during_the_event_loop.h"
#include "message_box_recorder.h"
#include "modal_helper.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "program_globals.h"
#include "started_program.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/map_application.h"
#include "ui/map_window/map_window.h"
#include "ui/new_map/new_map_dialog.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/new_map/parse_progress_window.h"
#include "ui/new_map/text_field.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

using testing::AnswerNewMap;
using testing::AnswerNextModal;
using testing::ClickButton;
using testing::MessageBoxRecorder;
using testing::TempSite;

// The commands a crawl takes away and gives back. The test that reads their states during a crawl
// compares them with a vector of exactly ten, so a command added here needs that number changed
// too.
constexpr int kCrawlCommands[] = {
    CM_NEWMAP, CM_SAVEMAP,      CM_PRINTMAP,     CM_PRINTERFONT,     CM_ABOUT,
    CM_EXIT,   CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};

// A page of `filler` bytes of plain text with links to `links` around it.
std::string Page(const std::vector<std::string>& links_before, std::size_t filler,
                 const std::vector<std::string>& links_after = {}) {
  // The filler sets the distance between the two groups of links: those before it are found early
  // in the crawl, those after it only once the filler has been read. With both lists empty the
  // page has no link at all.
  std::string html = "<HTML><BODY>";
  for (const std::string& link : links_before) html += "<A HREF=\"" + link + "\">x</A> ";
  html += std::string(filler, 't');
  for (const std::string& link : links_after) html += "<A HREF=\"" + link + "\">x</A> ";
  return html + "</BODY></HTML>";
}

// Null when no progress window is active and also when the active one is of another type. The
// tests dereference it unchecked only from inside a crawl.
ParseProgressWindow* ProgressWindow() {
  return dynamic_cast<ParseProgressWindow*>(ActiveProgressWindow);
}

// The started program with its About window closed.
class NewMapCommandTest : public ::testing::Test {
 protected:
  // Passes frame_ to be filled in; the tests then use it without a null check.
  void SetUp() override { testing::StartWithAboutClosed(app_, frame_); }

  std::vector<MapWindow*> MapWindows() const { return testing::MapWindowsOf(*frame_); }

  void ExpectCommandsEnabled() const {
    for (int id : kCrawlCommands) EXPECT_EQ(frame_->MenuItemState(id), MenuState::Enabled) << id;
  }

  // Declared first and therefore destroyed last, after the message box recorder. The recorder
  // already exists when SetUp runs.
  MapApplication app_;
  MainFrame* frame_ = nullptr;
  MessageBoxRecorder boxes_;
};

TEST_F(NewMapCommandTest, DrawMapOnASiteOpensItsMapWindow) {
  TempSite site;
  site.Write("index.htm", Page({"club.htm", "logo.gif", "gone.htm"}, 100));
  site.Write("club.htm", Page({"index.htm"}, 10));
  site.Write("logo.gif", "GIF89a");
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();

  EXPECT_TRUE(boxes_.Requests().empty());
  const auto windows = MapWindows();
  ASSERT_EQ(windows.size(), 1u);
  const SiteMap& map = *windows[0]->Map;
  EXPECT_EQ(map.BaseDir, site.Path() + "\\") << "a final backslash added";
  EXPECT_EQ(map.Root->Path, "index.htm");
  EXPECT_EQ(map.Root->Host, "www.club.org");
  EXPECT_EQ(map.Root->Scheme, "http");
  // Five links are the root, its three links and the link from club.htm back to index.htm. That
  // last one is the circular link, and gone.htm, which was not written, is the missing one.
  EXPECT_EQ(map.LinkCount, 5);
  EXPECT_EQ(map.MissingCount, 1);
  EXPECT_EQ(map.CircularCount, 1);
  EXPECT_EQ(ActiveProgressWindow, nullptr);
  ExpectCommandsEnabled();
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "index.htm");
}

TEST_F(NewMapCommandTest, BaseDirectoryGetsOneFinalBackslash) {
  TempSite site;
  // The page a.htm is not written: a link to a missing page is still a link, so the home page gets
  // its map.
  site.Write("index.htm", Page({"a.htm"}, 10));
  const struct {
    const char* name;
    std::string typed;
    std::string base_dir;
  } cases[] = {
      {"added", site.Path(), site.Path() + "\\"},
      {"kept", site.Path() + "\\", site.Path() + "\\"},
      {"empty-is-a-single-backslash", "", "\\"},
  };
  // Map windows pile up over the cases, as none is closed, so the newest is taken from the back of
  // the list.
  for (const auto& c : cases) {
    AnswerNewMap({"index.htm", c.typed});
    frame_->NewMap();
    // The empty directory becomes a single backslash, which makes the path \index.htm. This case
    // expects exactly one message box in total, so it also shows that the two cases before it gave
    // none.
    if (c.base_dir == "\\") {
      ASSERT_EQ(boxes_.Requests().size(), 1u) << c.name;
      EXPECT_EQ(boxes_.Requests()[0].Text,
                "The file \"\\index.htm\" does not exist or has no links.")
          << c.name;
      continue;
    }
    ASSERT_FALSE(MapWindows().empty()) << c.name;
    EXPECT_EQ(MapWindows().back()->Map->BaseDir, c.base_dir) << c.name;
  }
}

TEST_F(NewMapCommandTest, MissingOrLinklessHomePageGivesTheErrorMessageAndNoWindow) {
  TempSite site;
  site.Write("plain.htm", Page({}, 300));
  // This page does hold a link, so it would give a map if its content were parsed; the file name
  // alone makes it fail. The page plain.htm is the reverse, an HTML name without links.
  site.Write("notes.txt", Page({"a.htm"}, 10));
  const struct {
    const char* name;
    std::string home_page;
  } cases[] = {
      {"missing", "nothere.htm"},
      {"no-links", "plain.htm"},
      {"not-html", "notes.txt"},
      {"empty-name", ""},
  };
  for (const auto& c : cases) {
    // The recorder keeps the boxes of the earlier cases, so each case is measured against the
    // count before it.
    const std::size_t before = boxes_.Requests().size();
    AnswerNewMap({c.home_page, site.Path()});
    frame_->NewMap();
    ASSERT_EQ(boxes_.Requests().size(), before + 1) << c.name;
    const auto& box = boxes_.Requests().back();
    EXPECT_EQ(box.Caption, "Error") << c.name;
    EXPECT_EQ(box.Style, MB_OK) << c.name;
    EXPECT_EQ(box.Owner, frame_) << c.name;
    // With an empty name the message shows the directory and its backslash with nothing after
    // them.
    EXPECT_EQ(box.Text.toStdString(), "The file \"" + site.Path() + "\\" + c.home_page +
                                          "\" does not exist or has no links.")
        << c.name;
    EXPECT_TRUE(MapWindows().empty()) << c.name;
    EXPECT_EQ(ActiveProgressWindow, nullptr) << c.name;
    // Given back after the crawl, even with no map window open.
    ExpectCommandsEnabled();
  }
}

TEST_F(NewMapCommandTest, HomePageTypedWithSlashesIsReadInItsOwnDirectory) {
  TempSite site;
  site.Write("java/overview-summary.html", Page({"allclasses-noframe.html"}, 10));
  site.Write("java/allclasses-noframe.html", Page({}, 10));
  AnswerNewMap({"java/overview-summary.html", site.Path()});
  frame_->NewMap();
  ASSERT_EQ(MapWindows().size(), 1u);
  const SiteMap& map = *MapWindows()[0]->Map;
  EXPECT_EQ(map.Root->Path, "java\\overview-summary.html");
  ASSERT_NE(map.Root->FirstChild, nullptr);
  EXPECT_EQ(map.Root->FirstChild->Path, "java\\allclasses-noframe.html");
  EXPECT_EQ(map.MissingCount, 0);
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "java/overview-summary.html")
      << "the field keeps what was typed";

  AnswerNewMap({"java/gone.html", site.Path()});
  frame_->NewMap();
  // The first crawl gave no box, so the only one recorded belongs to java/gone.html. Its text has
  // the converted backslash as well.
  ASSERT_EQ(boxes_.Requests().size(), 1u);
  EXPECT_EQ(boxes_.Requests()[0].Text.toStdString(),
            "The file \"" + site.Path() + "\\java\\gone.html\" does not exist or has no links.");
}

TEST_F(NewMapCommandTest, CancelInTheDialogChangesNothing) {
  // The third value, false, answers with Cancel. The directory does not exist, so a crawl started
  // by mistake would show up as an error box.
  AnswerNewMap({"index.htm", "/nowhere", false});
  frame_->NewMap();
  EXPECT_TRUE(boxes_.Requests().empty());
  EXPECT_TRUE(MapWindows().empty());
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "");
  // A crawl leaves this command Enabled even when it ends in an error, so Grayed is still the
  // state from the start of the program.
  EXPECT_EQ(frame_->MenuItemState(CM_SAVEMAP), MenuState::Grayed) << "no crawl ran";
}

TEST_F(NewMapCommandTest, DuringTheCrawlCommandsAreGrayedAndMapWindowsDisabled) {
  TempSite site;
  site.Write("index.htm", Page({"a.htm"}, 20000));
  site.Write("a.htm", Page({}, 10));
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();  // the first map window
  ASSERT_EQ(MapWindows().size(), 1u);
  MapWindow* first = MapWindows()[0];

  std::vector<MenuState> states;
  // Both flags start as the opposite of what is expected, and the list of states starts empty, so
  // the test fails if the callback does not run.
  bool first_enabled = true;
  bool frame_enabled = false;
  testing::DuringTheNextCrawl([&] {
    for (int id : kCrawlCommands) states.push_back(frame_->MenuItemState(id));
    // False as soon as either the map window or the widget around it is disabled. After the crawl
    // both have to be enabled again.
    first_enabled = first->isEnabled() && first->parentWidget()->isEnabled();
    frame_enabled = frame_->isEnabled();
  });
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();

  EXPECT_EQ(states, std::vector<MenuState>(10, MenuState::DisabledAndGrayed));
  EXPECT_FALSE(first_enabled) << "the open map window takes no input";
  EXPECT_TRUE(frame_enabled) << "the main window can still be moved and repainted";
  EXPECT_EQ(MapWindows().size(), 2u);
  EXPECT_TRUE(first->isEnabled() && first->parentWidget()->isEnabled());
  ExpectCommandsEnabled();
}

// The ways a user cancels a crawl in its progress window.
struct CancelWay {
  const char* name;
  // Called from inside the crawl with the live progress window. It may ask the window to close but
  // must not delete it, as the crawl is still using it.
  std::function<void(ParseProgressWindow&)> cancel;
};

const CancelWay kCancelWays[] = {
    {"cancel-button", [](ParseProgressWindow& window) { window.CancelButton()->click(); }},
    {"escape",
     [](ParseProgressWindow& window) { QTest::keyClick(window.CancelButton(), Qt::Key_Escape); }},
    // Alt+F4 reaches the window as a close request through its platform window.
    {"close-request", [](ParseProgressWindow& window) { window.windowHandle()->close(); }},
    {"close", [](ParseProgressWindow& window) { window.close(); }},
};

TEST_F(NewMapCommandTest, EveryWayOfCancellingKeepsWhatWasFoundAndTheProgramGoesOn) {
  TempSite site;
  // The home page's first link is found before the Cancel; the last is not.
  site.Write("index.htm", Page({"a.htm"}, 20000, {"b.htm"}));
  site.Write("a.htm", Page({}, 10));
  site.Write("b.htm", Page({}, 10));
  // Turns null if the main window is destroyed, which a plain pointer would not show.
  const QPointer<MainFrame> frame(frame_);
  for (const CancelWay& way : kCancelWays) {
    SCOPED_TRACE(way.name);
    // The flag is still true from the round before, and would otherwise hide a way of cancelling
    // that does not set it.
    CancelRequested = false;
    bool window_stayed = false;
    testing::DuringTheNextCrawl([&] {
      way.cancel(*ProgressWindow());
      // Read straight after the cancel, while the crawl is still on the stack. The null check
      // comes first because a window that has gone cannot be asked whether it is visible.
      window_stayed = ProgressWindow() != nullptr && ProgressWindow()->isVisible();
    });
    AnswerNewMap({"index.htm", site.Path()});
    frame_->NewMap();
    QCoreApplication::sendPostedEvents();
    // Qt holds deferred deletes back from the plain call above when no event loop is running, so
    // they are asked for by type. A deletion of the main window that the cancel had posted would
    // happen here and clear the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(window_stayed) << "only the crawl ends the window";
    EXPECT_TRUE(CancelRequested);
    EXPECT_TRUE(boxes_.Requests().empty());
    ASSERT_TRUE(frame != nullptr && frame->isVisible()) << "the program goes on";
    EXPECT_FALSE(app_.EndRequested());
    ASSERT_EQ(MapWindows().size(), 1u);
    // The root and a.htm make two; b.htm stands behind 20000 bytes of filler that the cancelled
    // crawl did not finish.
    EXPECT_EQ(MapWindows()[0]->Map->LinkCount, 2) << "the root and the link found";
    ExpectCommandsEnabled();
    // Closes this round's map window so that the next round can again expect exactly one.
    frame_->CloseChildren();
  }
}

TEST_F(NewMapCommandTest, CancelBeforeTheFirstLinkGivesTheErrorMessage) {
  TempSite site;
  // The only link comes after the filler, so a cancel leaves the home page without links, and the
  // command treats it like a page that has none.
  site.Write("index.htm", Page({}, 20000, {"a.htm"}));
  site.Write("a.htm", Page({}, 10));
  testing::DuringTheNextCrawl([] { ProgressWindow()->CancelButton()->click(); });
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();

  ASSERT_EQ(boxes_.Requests().size(), 1u);
  EXPECT_EQ(boxes_.Requests()[0].Caption, "Error");
  EXPECT_TRUE(MapWindows().empty());
  ExpectCommandsEnabled();
}

TEST_F(NewMapCommandTest, ANewMapArrivingDuringTheCrawlIsRefused) {
  // The menu item is grayed then, but the command can still be delivered. A
  // second crawl inside the first would run in the first one's progress window
  // and open its map before the first.
  TempSite site;
  site.Write("index.htm", Page({"a.htm"}, 20000, {"b.htm"}));
  site.Write("a.htm", Page({}, 10));
  site.Write("b.htm", Page({}, 10));
  // Taken as a difference, because earlier tests may have answered dialogs too.
  const int answered_before = testing::AnsweredCount();
  testing::DuringTheNextCrawl([&] {
    // Should the dialog open, it is cancelled.
    AnswerNextModal([](QWidget* modal) { ClickButton(modal, "Cancel"); }, 300);
    // Delivers the command straight to the frame, past the grayed menu item.
    frame_->RouteCommand(CM_NEWMAP);
  });
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();
  // The condition is never true, so this simply waits its full 400, longer than the 300 given to
  // the armed Cancel. Without the wait that answer could still be pending when a later test opens
  // its dialog.
  testing::WaitUntil([] { return false; }, 400);  // the answer above has expired

  EXPECT_EQ(testing::AnsweredCount(), answered_before + 1) << "only the first dialog opened";
  ASSERT_EQ(MapWindows().size(), 1u);
  // All three links, the root, a.htm and b.htm, so the refused command did not cut the running
  // crawl short.
  EXPECT_EQ(MapWindows()[0]->Map->LinkCount, 3);
  // The live nodes are exactly those of the one open map; nodes of a second map left behind would
  // raise the number.
  EXPECT_EQ(LinkNode::LiveCount(), 3) << "no map is lost";
  ExpectCommandsEnabled();
}

TEST_F(NewMapCommandTest, TheProgressWindowShowsTheHomePageAndItsPlace) {
  TempSite site;
  site.Write("index.htm", Page({"a.htm"}, 20000));
  site.Write("a.htm", Page({}, 10));
  std::string title, status;
  QRect place;
  bool visible = false;
  testing::DuringTheNextCrawl([&] {
    // The values are copied out during the crawl because the progress window is gone once NewMap
    // returns.
    title = ProgressWindow()->Title();
    status = ProgressWindow()->StatusText();
    place = ProgressWindow()->geometry();
    visible = ProgressWindow()->isVisible();
  });
  AnswerNewMap({"index.htm", site.Path()});
  frame_->NewMap();
  EXPECT_EQ(title, "Home Page : index.htm");
  EXPECT_EQ(status, "Parsing the file : index.htm");
  EXPECT_EQ(place, QRect(105, 140, 450, 200));
  EXPECT_TRUE(visible);
}

// A site whose crawl lasts long enough to be interrupted.
void WriteLongSite(const TempSite& site) {
  // The link to a.htm is found before the interruption. In a program that goes on, two links are
  // enough for a map window, so having none afterwards comes from the program ending and not from
  // an empty map.
  site.Write("index.htm", Page({"a.htm"}, 200000, {"b.htm"}));
  site.Write("a.htm", Page({}, 10));
  site.Write("b.htm", Page({}, 10));
}

// The whole program: closes the About window, runs New Map on `site`, and during
// the crawl calls `interrupt`. Returns the program's exit code.
int RunProgramInterruptedDuringTheCrawl(const TempSite& site,
                                        std::function<void(MainFrame*)> interrupt,
                                        MessageBoxRecorder& boxes, int& map_windows_made) {
  // There is no fixture here, so what earlier tests left in the globals is cleared before the
  // application is built.
  testing::ResetProgramGlobals();
  MapApplication app;
  map_windows_made = 0;
  // Fires once Run has started the event loop. The locals captured by reference stay alive because
  // Run is called from this same function.
  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
    testing::CloseAboutWindow(*frame);
    // A second turn of the loop lets the closing of the About window finish before New Map starts.
    // The frame is captured by value, as the variable ends with the outer callback.
    QTimer::singleShot(0, [&, frame] {
      testing::DuringTheNextCrawl([frame, interrupt] { interrupt(frame); });
      AnswerNewMap({"index.htm", site.Path()});
      frame->NewMap();
      // The frame is used after NewMap has returned, so it has to outlive the crawl even when the
      // interruption closed it.
      map_windows_made = static_cast<int>(testing::MapWindowsOf(*frame).size());
      EXPECT_TRUE(CancelRequested) << "the crawl was cancelled";
    });
  });
  const int code = app.Run();
  EXPECT_EQ(app.MainWindow(), nullptr);
  EXPECT_TRUE(boxes.Requests().empty());
  return code;
}

TEST(NewMapCommandEnding, ClosingTheMainWindowDuringTheCrawlEndsTheProgramWithCodeZero) {
  TempSite site;
  WriteLongSite(site);
  MessageBoxRecorder boxes;
  int map_windows = -1;
  bool still_open_after_close = false;
  const int code = RunProgramInterruptedDuringTheCrawl(
      site,
      [&](MainFrame* frame) {
        frame->close();
        // Closing the main window during a crawl only requests the end: right after close() the
        // frame is still visible and the progress window still active.
        still_open_after_close = frame->isVisible() && ActiveProgressWindow != nullptr;
      },
      boxes, map_windows);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(still_open_after_close) << "the crawl ends first";
  EXPECT_EQ(map_windows, 0) << "no map window is made for a program on its way out";
  EXPECT_EQ(ActiveProgressWindow, nullptr);
}

TEST(NewMapCommandEnding, AQuitRequestDuringTheCrawlEndsTheProgramWithCodeZero) {
  TempSite site;
  WriteLongSite(site);
  MessageBoxRecorder boxes;
  int map_windows = -1;
  const int code = RunProgramInterruptedDuringTheCrawl(
      site, [](MainFrame*) { QCoreApplication::quit(); }, boxes, map_windows);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(map_windows, 0);
}

TEST(NewMapFieldText, CutsAt61BytesWithoutSplittingACharacter) {
  char field[NewMapFieldsRecord::kFieldSize];
  SetField(field, std::string(70, 'a'));
  EXPECT_EQ(FieldText(field), std::string(61, 'a'));
  // Index 61 is the byte after the last one kept, so a full field still ends in a null.
  EXPECT_EQ(field[61], '\0');

  // 30 two-byte characters then one more: 62 bytes, the last character does not fit.
  std::string accents;
  // 31 characters of two bytes are 62 bytes. A plain cut at 61 would leave half of the last
  // character, so the text goes back to 60.
  for (int i = 0; i < 31; ++i) accents += "\xC3\xA9";
  SetField(field, accents);
  EXPECT_EQ(FieldText(field), accents.substr(0, 60));

  SetField(field, "short");
  EXPECT_EQ(FieldText(field), "short") << "nothing of the longer text is left";
  // Index 10 held the first byte of an accented letter. Ending the text after "short" would leave
  // it there, so this shows that the rest of the field is cleared.
  EXPECT_EQ(field[10], '\0');
}

TEST(TextField, FitsWithAnEllipsisAndDecodesForDisplay) {
  EXPECT_EQ(FitToField("abc", 3), "abc");
  // Eight bytes do not fit in six: three go to the dots and three are left for the text. A text
  // exactly as long as the field gets no dots.
  EXPECT_EQ(FitToField("abcdefgh", 6), "abc...");
  // Three bytes are left for text, but the third is the first half of the accented letter, so only
  // "ab" stays. The literal is in two parts because the hex escape would otherwise take in the
  // letters d, e and f.
  EXPECT_EQ(FitToField("ab\xC3\xA9"
                       "defgh",
                       6),
            "ab...")
      << "a character is not split";
  EXPECT_EQ(NameText("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
  // E9 opens a three-byte UTF-8 sequence that does not follow, so the bytes are read as code page
  // 437, where E9 is the Greek capital theta.
  EXPECT_EQ(NameText("caf\xE9"), QString::fromUtf8("caf\xCE\x98")) << "not UTF-8: code page 437";
}

}  // namespace
}  // namespace veltrane
