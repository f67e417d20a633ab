// Hostile input given to New Map as the user gives it: odd base directories,
// home pages that are no page, sites of extreme size and names that are no
// text. Each ends in the map window or in the "Error" message; a map window's
// Save Map writes, byte for byte, what veltrane-map -o writes for the same
// fields, and its view, title and printout take the odd names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <climits>
#include <filesystem>
#include <functional>

#include "../badinput/hostile_site.h"
#include "crawl/site_crawl.h"
#include "hostile_new_map_sites.h"
#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/window_title.h"
#include "print_dialog_answer.h"
#include "run_program.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"
#include "ui/map_window/map_view.h"
#include "ui/new_map/parse_progress_window.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using namespace testing::hostile_sites;
using testing::AnswerPrintDialog;
using testing::AnswerSaveDialog;
using testing::MessageBoxRecorder;
using testing::PrintChoice;
using testing::ScratchDirectory;
using testing::TemporaryHome;

const std::string kProgram = VELTRANE_MAP_PROGRAM;

struct HostileCase {
  const char* name;
  std::function<void(const ScratchDirectory&)> make;
  // The base directory typed, from the scratch directory's path.
  std::function<std::string(const ScratchDirectory&)> base_dir;
  std::string home_page = "index.htm";
  bool opens_map = true;  // else the "Error" message
  std::string host = "www.club.org";
  std::string scheme = "http";
};

std::string In(const ScratchDirectory& dir, const std::string& sub) { return dir.Path(sub); }

// The scratch directory's path followed by "/" and a name of x's that makes it
// exactly 61 characters long.
std::string SixtyOneLong(const ScratchDirectory& dir) {
  std::string path = dir.Path() + "/";
  path += std::string(61 - path.size(), 'x');
  return path;
}

std::vector<HostileCase> BaseDirectoryCases() {
  const auto small = [](const std::string& sub) {
    return [sub](const ScratchDirectory& dir) { WriteSmallSite(dir, sub); };
  };
  const auto at = [](const std::string& sub) {
    return [sub](const ScratchDirectory& dir) { return In(dir, sub); };
  };
  return {
      {"missing-directory", small("site"), at("nowhere"), "index.htm", false},
      {"directory-is-a-file", small("site"), at("site/index.htm"), "index.htm", false},
      {"root-directory", small("site"), [](const ScratchDirectory&) { return std::string("/"); },
       "index.htm", false},
      {"empty-base-directory", small("site"), [](const ScratchDirectory&) { return std::string(); },
       "index.htm", false},
      {"blanks", small("my  site "), at("my  site ")},
      {"quotes", small("q'u\"ote"), at("q'u\"ote")},
      {"above-127", small("caf\xC3\xA9 \xE2\x82\xAC"), at("caf\xC3\xA9 \xE2\x82\xAC")},
      // Bytes that are no UTF-8 cannot be typed: the box holds U+FFFD instead.
      {"invalid-utf8", small("\xFF\xFE"), at("\xFF\xFE"), "index.htm", false},
      {"sixty-one-characters",
       [](const ScratchDirectory& dir) {
         WriteSmallSite(dir, SixtyOneLong(dir).substr(dir.Path().size() + 1));
       },
       SixtyOneLong},
      {"sixty-two-characters-cut-to-61",
       [](const ScratchDirectory& dir) {
         WriteSmallSite(dir, SixtyOneLong(dir).substr(dir.Path().size() + 1));
       },
       [](const ScratchDirectory& dir) { return SixtyOneLong(dir) + "y"; }},
      {"ends-in-backslash", small("site"),
       [](const ScratchDirectory& dir) { return In(dir, "site\\"); }},
      {"ends-in-slash", small("site"),
       [](const ScratchDirectory& dir) { return In(dir, "site/"); }},
      {"ends-in-two-backslashes", small("site"),
       [](const ScratchDirectory& dir) { return In(dir, "site\\\\"); }},
      {"backslashes-inside", small("a/b"),
       [](const ScratchDirectory& dir) { return dir.Path() + "\\a\\b"; }},
  };
}

std::vector<HostileCase> HomePageCases() {
  const auto site = [](const ScratchDirectory& dir) { return In(dir, "site"); };
  std::vector<HostileCase> cases;
  const struct {
    const char* name;
    std::string home;
    bool opens_map;
  } homes[] = {
      {"absolute-home-page", "/etc/passwd", false},
      {"control-byte", "\x01", false},
      {"empty-home-page", "", false},
      {"dot-dot", "..", false},
      {"climbs-out", "../site/index.htm", false},
      {"directory", "dir.htm", false},
      {"fifo", "fifo.htm", false},
      {"socket", "sock.htm", false},
      {"dangling-link", "dangling.htm", false},
      {"link-loop", "loop.htm", false},
      {"proc-self-mem-through-a-link", "mem.htm", false},
      {"empty-file", "empty.htm", false},
      {"backslash-path", "sub\\..\\index.htm", false},
      {"blank", " ", false},
      {"above-127-blanks-and-quotes", "caf\xC3\xA9 \"q\".htm", true},
      {"ampersand-placeholder-and-markup", "a&b [*] <b>c</b>.htm", true},
      {"markup-of-a-missing-page", "<img src=/etc/x.png>.htm", false},
  };
  for (const auto& home : homes)
    cases.push_back({home.name, WriteOddHomePages, site, home.home, home.opens_map});
  return cases;
}

std::vector<HostileCase> SiteCases() {
  const auto here = [](const ScratchDirectory& dir) { return dir.Path(); };
  const auto site = [](const ScratchDirectory& dir) { return In(dir, "site"); };
  return {
      {"hostile-files-and-names",
       [](const ScratchDirectory& dir) { testing::MakeHostileSite(dir); }, site},
      {"hundred-thousand-links", WriteManyLinks, here},
      {"chain-of-2000-pages", WriteChain, here},
      {"binary-pages", WriteBinaryPages, here},
      {"odd-names", WriteOddNames, here},
      {"odd-hosts-site-fields-plain", WriteOddHostSite, site},
      {"host-with-blanks-and-quotes", WriteOddHostSite, site, "index.htm", true, "w w\"w'.club.org",
       "h t\"tp"},
      {"host-above-127", WriteOddHostSite, site, "index.htm", true, "caf\xC3\xA9.org", "\xC3\xBC"},
      {"host-and-scheme-empty", WriteOddHostSite, site, "index.htm", true, "", ""},
      {"host-and-scheme-with-separators", WriteOddHostSite, site, "index.htm", true,
       "http://www.club.org/", "http:"},
      {"host-sixty-one-characters", WriteOddHostSite, site, "index.htm", true, std::string(61, 'h'),
       std::string(61, 's')},
  };
}

QString PdfText(const QString& file) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) return {};
  QProcess process;
  process.start(pdftotext, {file, "-"});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The started program, the About window closed, HOME a fresh directory.
class HostileNewMapTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartWithAboutClosed(app_, frame_); }

  // Gives New Map the case's fields and checks that it ends in the map window
  // or the "Error" message; a map window's Save Map must write what
  // veltrane-map -o writes from the same fields.
  void Run(const HostileCase& c, bool print = false) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    c.make(dir);
    const std::string base_dir = c.base_dir(dir);
    testing::AnswerNewMap({c.home_page, base_dir, true, c.host, c.scheme});
    MessageBoxRecorder boxes;
    frame_->NewMap();
    QCoreApplication::processEvents();
    const auto windows = testing::MapWindowsOf(*frame_);
    ASSERT_FALSE(frame_.isNull()) << "the program ended";

    // What the dialog handed over, as veltrane-map is given it.
    const std::vector<std::string> fields = {
        "--home",   std::string(FieldText(NewMapFields.HomePageFileName)),
        "--host",   std::string(FieldText(NewMapFields.SiteAddress)),
        "--scheme", std::string(FieldText(NewMapFields.ServerType))};
    const std::string typed_base(FieldText(NewMapFields.BaseDirectory));
    const std::string cli_map = dir.Path("cli-map.txt");
    std::vector<std::string> args = fields;
    args.insert(args.end(), {"-o", cli_map, typed_base});
    const testing::ProgramRun cli = testing::RunProgram(kProgram, args, "", -1, 240);
    ASSERT_FALSE(cli.timed_out);

    if (!c.opens_map) {
      EXPECT_TRUE(windows.empty());
      ASSERT_EQ(boxes.Requests().size(), 1u);
      EXPECT_EQ(boxes.Requests()[0].Caption, "Error");
      // veltrane-map refuses an absolute --home outside BASE_DIR before the crawl.
      const bool outside = !c.home_page.empty() && c.home_page[0] == '/';
      EXPECT_EQ(cli.exit_code, outside ? 2 : 1) << cli.err;
      EXPECT_FALSE(fs::exists(cli_map));
      return;
    }
    ASSERT_EQ(windows.size(), 1u) << (boxes.Requests().empty()
                                          ? std::string()
                                          : boxes.Requests()[0].Text.toStdString());
    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_EQ(cli.exit_code, 0) << cli.err;
    CheckMapWindow(windows[0], cli_map, print);
  }

  // Checks the title, view, Save Map (against `cli_map`, what veltrane-map
  // wrote) and, when `print`, Print Map of `window`; closes it after.
  void CheckMapWindow(MapWindow* window, const std::string& cli_map, bool print) {
    const SiteMap& map = *window->Map;
    EXPECT_EQ(PlainWindowTitle(window->windowTitle()), NameText(map.Root->Path.View()));

    // The view paints the top and the bottom of the map.
    auto* view = window->findChild<MapView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(window->grab().isNull());
    view->ScrollTo(QPoint(0, map.LinkCount));
    EXPECT_FALSE(view->grab().toImage().isNull());
    view->ScrollTo(QPoint(INT_MAX, INT_MAX));
    EXPECT_FALSE(view->grab().toImage().isNull());

    const QString saved = home_.File("gui-map.txt");
    AnswerSaveDialog(QStringLiteral("gui-map.txt"));
    MessageBoxRecorder save_boxes;
    frame_->ClientWindow()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
    ASSERT_EQ(save_boxes.Requests().size(), 1u);
    EXPECT_EQ(save_boxes.Requests()[0].Caption, "Update")
        << save_boxes.Requests()[0].Text.toStdString();
    const std::string gui_bytes = testing::ReadFile(QFile::encodeName(saved).toStdString());
    const std::string cli_bytes = testing::ReadFile(cli_map);
    EXPECT_FALSE(gui_bytes.empty());
    EXPECT_TRUE(gui_bytes == cli_bytes)
        << "Save Map wrote " << gui_bytes.size() << " bytes, veltrane-map " << cli_bytes.size();
    QFile::remove(saved);

    if (print) {
      AnswerPrintDialog(PrintChoice{});
      MessageBoxRecorder print_boxes;
      EXPECT_TRUE(frame_->RouteCommand(CM_PRINTMAP));
      EXPECT_TRUE(print_boxes.Requests().empty());
      const QString text = PdfText(home_.File("map.pdf"));
      // The PDF's text layer may drop blanks and no-break spaces.
      const auto without_blanks = [](QString t) {
        return t.remove(QChar(0xA0)).remove(QLatin1Char(' '));
      };
      EXPECT_TRUE(without_blanks(text).contains(without_blanks(NameText(map.Root->Path.View()))))
          << text.toStdString();
      QFile::remove(home_.File("map.pdf"));
    }
    EXPECT_TRUE(frame_->CloseChildren());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(testing::MapWindowsOf(*frame_).empty());
  }

  TemporaryHome home_;
  MapApplication app_;
  QPointer<MainFrame> frame_;
};

TEST_F(HostileNewMapTest, BaseDirectories) {
  for (const HostileCase& c : BaseDirectoryCases()) Run(c);
}

TEST_F(HostileNewMapTest, HomePagesThatAreNoPage) {
  for (const HostileCase& c : HomePageCases()) Run(c, c.opens_map);
}

TEST_F(HostileNewMapTest, SitesOfOddNamesHostsAndSizes) {
  // Each printed too but the 100,000 links, a PDF of some 2,000 pages that tells
  // nothing more and would slow the sanitizer build.
  for (const HostileCase& c : SiteCases()) Run(c, c.name != std::string("hundred-thousand-links"));
}

// A home page whose name is no UTF-8 cannot be typed; a crawl from it, handed to
// the frame as New Map hands its map, gives the window's title, view, Save Map
// and printout a name of Latin-1 characters.
TEST_F(HostileNewMapTest, HomePageNamedInInvalidUtf8) {
  ScratchDirectory dir;
  testing::MakeHostileSite(dir);
  const std::string home_name = "\xFF\xFE.htm";
  dir.Write("site/" + home_name, "<A HREF=\"index.htm\"><A HREF=\"\xC3\x28.gif\">");
  auto map = std::make_unique<SiteMap>();
  map->BaseDir = dir.Path("site") + "\\";
  LinkAddress home;
  home.Host = "www.club.org";
  home.Scheme = "http";
  home.Path = home_name;
  SiteCrawl(*map, home, ParseProgressFactory(*frame_));
  ASSERT_GT(map->LinkCount, 20);
  ASSERT_TRUE(frame_->CreateChild(std::move(map)));
  const auto windows = testing::MapWindowsOf(*frame_);
  ASSERT_EQ(windows.size(), 1u);
  // The bytes read as code page 437: a no-break space and a small square.
  EXPECT_TRUE(windows[0]->windowTitle().startsWith(QString::fromUtf8("\xC2\xA0\xE2\x96\xA0.htm")))
      << windows[0]->windowTitle().toStdString();
  const std::string cli_map = dir.Path("cli-map.txt");
  const testing::ProgramRun cli = testing::RunProgram(
      kProgram, {"--home", home_name, "--host", "www.club.org", "-o", cli_map, dir.Path("site")});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  CheckMapWindow(windows[0], cli_map, true);
}

// Save Map where the home directory is missing, a file, or named in bytes that
// are no UTF-8, and with names that are no plain file: the map is written where
// the "Update" message says, or the "Error" message tells it was not.
TEST_F(HostileNewMapTest, SaveMapToOddPlaces) {
  ScratchDirectory dir;
  WriteSmallSite(dir, "site");
  dir.Write("a-file", "x");
  fs::create_directory(dir.Path("caf\xC3\xA9 \xFF"));
  fs::create_directory(dir.Path("sub"));
  ASSERT_EQ(::mkfifo(dir.Path("sub/fifo.txt").c_str(), 0644), 0);
  // Where HOME is no directory the dialog falls back to the working directory: one of
  // the test's own, so that no other test's files meet these.
  fs::create_directory(dir.Path("cwd"));
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir.Path("cwd"));
  struct BackToOldCwd {
    fs::path path;
    ~BackToOldCwd() { fs::current_path(path); }
  } back_to_old_cwd{old_cwd};
  const struct {
    const char* name;
    std::string home;  // HOME
    QString typed;     // the name typed into the dialog
  } cases[] = {
      {"missing-home", dir.Path("nowhere"), "m.txt"},
      {"home-is-a-file", dir.Path("a-file"), "m.txt"},
      {"home-in-invalid-utf8", dir.Path("caf\xC3\xA9 \xFF"), "m.txt"},
      {"absolute-name", dir.Path("sub"), QString::fromStdString(dir.Path("abs.txt"))},
      {"name-above-127", dir.Path("sub"), QString::fromUtf8("caf\xC3\xA9 \"q\".txt")},
      {"into-a-missing-directory", dir.Path("sub"), "missing/m.txt"},
      {"full-disk", dir.Path("sub"), "/dev/full"},
      {"fifo-without-a-reader", dir.Path("sub"), "fifo.txt"},
  };
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::AnswerNewMap({"index.htm", dir.Path("site"), true, std::nullopt, std::nullopt});
    frame_->NewMap();
    const auto windows = testing::MapWindowsOf(*frame_);
    ASSERT_EQ(windows.size(), 1u);
    if (expected.empty()) {
      const std::string cli_map = dir.Path("cli-map.txt");
      ASSERT_EQ(testing::RunProgram(kProgram, {"--home", "index.htm", "--host", "", "--scheme", "",
                                               "-o", cli_map, dir.Path("site")})
                    .exit_code,
                0);
      expected = testing::ReadFile(cli_map);
    }
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(c.home));
    // A name that exists already (the device, the FIFO) is replaced after a Yes.
    AnswerSaveDialog(c.typed, nullptr, 0, testing::ReplaceAnswer::Yes);
    MessageBoxRecorder boxes;
    const bool saved = frame_->RouteCommand(CM_SAVEMAP);
    qputenv("HOME", old_home);
    EXPECT_TRUE(saved);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes.Requests()[0];
    if (box.Caption == "Update") {
      const QString prefix = QStringLiteral("The file was successfully saved as ");
      ASSERT_TRUE(box.Text.startsWith(prefix)) << box.Text.toStdString();
      const std::string file = QFile::encodeName(box.Text.mid(prefix.size())).toStdString();
      EXPECT_TRUE(testing::ReadFile(file) == expected) << file;
      fs::remove(file);
    } else {
      EXPECT_EQ(box.Caption, "Error") << box.Text.toStdString();
      EXPECT_TRUE(box.Text.startsWith("Could not")) << box.Text.toStdString();
    }
    EXPECT_EQ(testing::MapWindowsOf(*frame_).size(), 1u) << "the map stays open";
    EXPECT_TRUE(frame_->CloseChildren());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// While it lives, answers the print dialog's own questions and warnings about
// its output file: Yes where it asks, OK where it warns; and cancels the
// print dialog when it stays open after a warning, its own or one of the
// program's, which `boxes` records.
class PrintDialogQuestions {
 public:
  explicit PrintDialogQuestions(const MessageBoxRecorder& boxes) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, &boxes] {
      if (!boxes.Requests().empty()) warned_ = true;
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Texts << box->text();
        if (!testing::ClickButton(box, "Yes")) testing::ClickButton(box, "OK");
        warned_ = true;
      } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal); dialog && warned_) {
        dialog->reject();
      }
    });
    timer_.start();
  }
  QStringList Texts;

 private:
  QTimer timer_;
  bool warned_ = false;
};

// Print Map to a PDF file that cannot be written ends in a message; what the
// file printer is given is never removed unless the job made it. The device
// is a node of its own made like /dev/full, so that the real one is never at stake.
TEST_F(HostileNewMapTest, PrintMapToOddFiles) {
  ScratchDirectory dir;
  WriteSmallSite(dir, "site");
  fs::create_directory(dir.Path("a-directory.pdf"));
  dir.Write("old.pdf", "an old document");
  const bool made_device =
      ::geteuid() == 0 && ::mknod(dir.Path("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.pdf").c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::string file;
    bool printed;
  };
  std::vector<Case> cases = {
      {"missing-directory", dir.Path("nowhere/map.pdf"), false},
      {"a-directory", dir.Path("a-directory.pdf"), false},
      {"replaces-an-old-file", dir.Path("old.pdf"), true},
      {"fifo-without-a-reader", dir.Path("fifo.pdf"), false},
  };
  if (made_device) cases.push_back({"full-device", dir.Path("full"), false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::AnswerNewMap({"index.htm", dir.Path("site"), true, std::nullopt, std::nullopt});
    frame_->NewMap();
    ASSERT_EQ(testing::MapWindowsOf(*frame_).size(), 1u);
    const bool was_there = fs::exists(fs::symlink_status(c.file));
    PrintChoice choice;
    choice.File = QString::fromStdString(c.file);
    AnswerPrintDialog(choice);
    MessageBoxRecorder boxes;
    PrintDialogQuestions questions(boxes);
    frame_->RouteCommand(CM_PRINTMAP);
    if (c.printed) {
      EXPECT_TRUE(boxes.Requests().empty());
      EXPECT_TRUE(PdfText(choice.File).contains("index.htm"));
    } else {
      // The print dialog's own warning, or the message after the job.
      const bool warned = !questions.Texts.isEmpty() && questions.Texts.back().contains("choose");
      if (!warned) {
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_TRUE(boxes.Requests()[0].Text.startsWith("The document could not be printed") ||
                    boxes.Requests()[0].Text.contains("is not a plain file"))
            << boxes.Requests()[0].Text.toStdString();
      }
      EXPECT_EQ(fs::exists(fs::symlink_status(c.file)), was_there) << "left as it was";
    }
    EXPECT_EQ(testing::MapWindowsOf(*frame_).size(), 1u) << "the map stays open";
    EXPECT_TRUE(frame_->CloseChildren());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(HostileNewMapTest, PageOf200Megabytes) {
  Run({"page-of-200-megabytes", WriteHugePage,
       [](const ScratchDirectory& dir) { return dir.Path(); }});
}

}  // namespace
}  // namespace veltrane
