// New Map with "Check offsite links (uses the network)" against a web server of the
// test's own on loopback addresses (tests/net/offsite_server.py, ports the system
// picks): the check after the crawl classes each address as veltrane-map
// --check-offsite does, in the crawl's progress window, and stops at its Cancel,
// Escape and Alt+F4 with what was answered kept; the map shows what each offsite
// line turned out to be, and Search > Problems... lists the broken addresses as
// veltrane-map --check-offsite --missing does. Without the box no request reaches
// the server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "crawl/crawl_progress.h"
#include "message_box_recorder.h"
#include "platform/command_ids.h"
#include "platform/recording_surface.h"
#include "platform/url_opener.h"
#include "problem_table_clicks.h"
#include "report/linked_target.h"
#include "run_program.h"
#include "save_dialog_answer.h"
#include "started_program.h"
#include "temporary_home.h"
#include "ui/map_window/map_view.h"
#include "ui/map_window/problems_window.h"
#include "ui/new_map/parse_progress_window.h"
#include "ui/shared/map_painter.h"

namespace veltrane {
namespace {

// Drives New Map, the map window, Save Map and the Problems window in this process while a child
// process answers the HTTP requests. Each test builds its addresses from what the server reports
// at its start, writes a small site linking to them, draws the map and reads the results stored
// for its offsite lines. Two tests also run veltrane-map on the same site and compare. DrawMap()
// returns only after the crawl and its check have ended, so the tests that interrupt a check do so
// from a timer that polls the progress window and the server's request log.
const std::string kProgram = VELTRANE_MAP_PROGRAM;

using testing::Cell;

// The web server of tests/net/offsite_server.py: plain HTTP on 127.0.0.1 and a port
// of 127.0.0.3 that refuses connections, until it is destroyed. Its report, read
// once it has stopped, lists every request it had.
class LoopbackServer {
 public:
  // Starts the server and reads its first output line, a JSON object that maps each address given
  // here to the text that goes before the path in a URL. The ports are known only from that line,
  // so nothing can be linked to the server before it has come.
  explicit LoopbackServer(const QString& dir)
      : report_(dir + "/server-report.json"), log_(dir + "/server-log.jsonl") {
    // Only standard error is passed through to the test's own output; standard output stays
    // readable here, with no messages mixed into the JSON line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(VELTRANE_PYTHON),
                   {QStringLiteral(VELTRANE_OFFSITE_SERVER), "--report", report_, "--log", log_,
                    "--http", "127.0.0.1", "--refuse", "127.0.0.3"});
    // A server that does not start or stays silent leaves both strings empty. Up() then returns
    // false and SetUp() reports it.
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000)) return;
    // waitForReadyRead() returns as soon as some bytes come, which may be half a line, so the wait
    // goes on until the line is whole. The condition does the work; the body stays empty.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    // A line that does not parse gives an empty object, and a key it lacks gives an empty string,
    // so a bad line also ends as Up() being false.
    const QJsonObject names = QJsonDocument::fromJson(process_.readLine()).object();
    http_ = names.value("127.0.0.1").toString().toStdString();
    refused_ = names.value("127.0.0.3").toString().toStdString();
  }
  // Stop() runs before process_ is destroyed, since a QProcess destroyed while its child runs
  // kills that child instead of letting it finish.
  ~LoopbackServer() { Stop(); }

  bool Up() const { return !http_.empty() && !refused_.empty(); }
  const std::string& Http() const { return http_; }
  const std::string& Refused() const { return refused_; }

  // The paths asked so far, as they come.
  std::vector<std::string> PathsAsked() const {
    // The log is opened afresh on each call, so a test can poll it while the server runs. A log
    // that cannot be opened counts as no requests.
    std::vector<std::string> paths;
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly)) return paths;
    while (!file.atEnd()) {
      // The log holds one JSON object per line. A line caught half written parses to an empty
      // object and adds an empty path, which equals none of the paths the tests look for.
      const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
      paths.push_back(entry.value("path").toString().toStdString());
    }
    return paths;
  }

  // Stops the server (it stops when its standard input closes).
  void Stop() {
    // A test may stop the server early and the destructor calls this again; the second call
    // returns here.
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) process_.kill();
    // After a kill this waits for the process to be gone; when it has already finished it returns
    // at once.
    process_.waitForFinished(10000);
  }

 private:
  QString report_;
  QString log_;
  QProcess process_;
  std::string http_;
  std::string refused_;
};

// Gives each test its own home directory, server and running program, so no request log or map
// window carries over from one test to the next.
class NewMapOffsiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartWithAboutClosed(app_, frame_);
    // A fatal failure here skips the test's body, but TearDown() still runs.
    ASSERT_TRUE(server_.Up()) << "the loopback server did not start";
  }
  void TearDown() override {
    // frame_ is a QPointer and turns null once the main window is destroyed, as in the test that
    // closes the program; there are then no children left to close.
    if (frame_ != nullptr) {
      EXPECT_TRUE(frame_->CloseChildren());
    }
    EXPECT_EQ(ActiveProgressWindow, nullptr);
  }

  // A site of two pages whose links go to the server: each address of `paths` from
  // the home page, and the first again from a second page.
  QString WriteSite(const std::vector<std::string>& urls) {
    // The directory is the same on every call and opening for writing truncates, so a later call
    // in one test replaces the earlier site.
    const QString dir = home_.File("site");
    QDir().mkpath(dir);
    std::string index = "<HTML><BODY>\n<A HREF=\"a.htm\">a</A>\n";
    for (const std::string& url : urls) index += "<A HREF=\"" + url + "\">x</A>\n";
    index += "</BODY></HTML>\n";
    // front() needs at least one address in `urls`. With {gone, ok}, gone ends up with two links
    // and ok with one, which the most-linked-first check relies on.
    const std::string a = "<HTML><A HREF=\"" + urls.front() + "\">again</A></HTML>\n";
    for (const auto& [name, text] : {std::pair{"index.htm", index}, std::pair{"a.htm", a}}) {
      // The file is closed at the end of each round, so its text is on disk before the crawl reads
      // it.
      QFile file(dir + "/" + name);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(text.data(), static_cast<qint64>(text.size()));
    }
    return dir;
  }

  // Runs New Map on `site`, the offsite box set as `check`.
  void DrawMap(const QString& site, bool check) {
    testing::NewMapAnswer answer{"index.htm", site.toStdString()};
    answer.CheckOffsite = check;
    // The answer has to be in place before NewMap() is called, because that call runs the dialog
    // and the whole crawl.
    testing::AnswerNewMap(answer);
    frame_->NewMap();
    QCoreApplication::processEvents();
  }

  // Gives null for no map window and also for several, so a test's check against null also proves
  // that exactly one is open.
  MapWindow* OnlyMapWindow() {
    const auto windows = testing::MapWindowsOf(*frame_);
    return windows.size() == 1 ? windows[0] : nullptr;
  }

  // veltrane-map on the same site with --check-offsite and `more` options.
  static testing::ProgramRun Cli(const QString& site, std::vector<std::string> more) {
    std::vector<std::string> args = {"--home",   "index.htm", "--host",  "www.club.org",
                                     "--scheme", "http",      "--quiet", "--check-offsite"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(site.toStdString());
    return testing::RunProgram(kProgram, args, "", -1, 60);
  }

  // The result of the offsite line whose whole address is `url`.
  static const OffsiteResult* ResultOfUrl(const MapWindow& window, const std::string& url) {
    // Walks the map's lines because ids and results are looked up by node, not by address. Lines
    // count from 1. The first line with the address decides, and null means that no line has it.
    const MapLineIndex& lines = window.View->Lines();
    const OffsiteAddresses& addresses = window.Map->OffsiteUrls;
    for (std::int64_t line = 1; line <= lines.Count(); ++line) {
      const std::uint32_t id = addresses.IdOf(lines.Node(line));
      if (id != OffsiteAddresses::kNone && addresses.Address(id) == url)
        return addresses.ResultOf(lines.Node(line));
    }
    return nullptr;
  }

  // The order of these members matters: server_ takes its directory from home_, and destruction
  // runs in reverse, so the server has stopped writing its log before the home directory goes.
  testing::TemporaryHome home_;
  LoopbackServer server_{home_.Path()};
  MapApplication app_;
  QPointer<MainFrame> frame_;
};

TEST_F(NewMapOffsiteTest, BoxSetClassesEachAddressAsTheCommandLineAndShowsIt) {
  const std::string ok = server_.Http() + "/status/200";
  const std::string gone = server_.Http() + "/status/404";
  const std::string moved = server_.Http() + "/redirect/301?to=/status/200";
  const std::string refused = server_.Refused() + "/x";
  // gone comes first, so a.htm links it a second time; the count of requests below depends on
  // that.
  const QString site = WriteSite({gone, ok, moved, refused});
  testing::MessageBoxRecorder boxes;
  DrawMap(site, true);
  MapWindow* window = OnlyMapWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_TRUE(NewMapFields.CheckOffsiteLinks) << "kept for the run";
  ASSERT_TRUE(window->Map->OffsiteUrls.Checked);

  // One row for each kind of result. A refused connection counts as unchecked, not broken, and an
  // address that is ok gets no mark. The urls are references to the strings above, which outlive
  // the table.
  const struct {
    const std::string& url;
    OffsiteKind kind;
    const char* reason;
    const char* mark;
  } cases[] = {
      {gone, OffsiteKind::Broken, "404", " [broken: 404]"},
      {ok, OffsiteKind::Ok, "", ""},
      {moved, OffsiteKind::Redirected, "", " [redirected, permanent]"},
      {refused, OffsiteKind::Unchecked, "refused", " [unchecked: refused]"},
  };
  for (const auto& c : cases) {
    const OffsiteResult* result = ResultOfUrl(*window, c.url);
    ASSERT_NE(result, nullptr) << c.url;
    EXPECT_EQ(result->Kind, c.kind) << c.url;
    EXPECT_EQ(result->Reason, c.reason) << c.url;
    EXPECT_EQ(MapPainter::OffsiteMark(result), c.mark) << c.url;
  }
  // Each address was asked once, the page that links it again notwithstanding.
  int asked_gone = 0;
  // Counted before Cli() runs below, because that run checks the same addresses on the same server
  // and adds its own requests to the log.
  for (const std::string& path : server_.PathsAsked()) asked_gone += path == "/status/404";
  EXPECT_EQ(asked_gone, 1);

  // The message bar keeps its three counts; its tooltip gives the check's.
  EXPECT_EQ(window->OffsiteCountsText(),
            "4 offsite addresses checked: 1 ok, 1 redirected, 1 broken, 1 unchecked");

  // The broken line: in its own colour, its name underlined with dashes, its mark after it.
  const MapLineIndex& lines = window->View->Lines();
  // Zero stands for not found, as lines count from 1. The loop stops at the first broken line, the
  // one F9 has to mark below.
  std::int64_t broken_line = 0;
  for (std::int64_t line = 1; line <= lines.Count() && broken_line == 0; ++line)
    if (lines.Node(line).Offsite &&
        MapPainter::OffsiteMark(*window->Map, lines.Node(line)) == " [broken: 404]")
      broken_line = line;
  ASSERT_GT(broken_line, 0);
  RecordingSurface surface;
  MapPainter painter(*window->Map, lines);
  // The area is far larger than this small map, so that the broken line falls inside it.
  painter.Paint(surface, window->View->font(), QRect(0, 0, 4000, 4000));
  bool mark_drawn = false;
  int dashes = 0;
  for (const RecordingSurface::Call& call : surface.Calls()) {
    if (call.Kind == RecordingSurface::Op::Text && call.Text == " [broken: 404]") {
      mark_drawn = true;
      EXPECT_EQ(call.Color, MapPainter::BrokenColor());
    }
    // Each dash is a fill of its own, so a solid underline would give only one. The test asks for
    // at least two and not an exact number, since the width of the name depends on the font.
    if (call.Kind == RecordingSurface::Op::Fill && call.Color == MapPainter::BrokenColor())
      ++dashes;
  }
  EXPECT_TRUE(mark_drawn);
  EXPECT_GE(dashes, 2) << "a dashed underline";

  // F9 and Shift+F9 mark the broken line.
  EXPECT_TRUE(frame_->RouteCommand(CM_NEXTBROKENOFFSITE));
  EXPECT_EQ(window->View->MarkedLine(), broken_line);
  // Going back from the first broken line leaves the mark where it is.
  EXPECT_TRUE(frame_->RouteCommand(CM_PREVIOUSBROKENOFFSITE));
  EXPECT_EQ(window->View->MarkedLine(), broken_line);

  // The JSON map is the one veltrane-map --check-offsite writes, byte for byte.
  testing::AnswerSaveDialog(QStringLiteral("gui-map.json"), nullptr, 0,
                            testing::ReplaceAnswer::NotAsked, QStringLiteral("JSON map (*.json)"));
  EXPECT_TRUE(frame_->RouteCommand(CM_SAVEMAP));
  const std::string cli_json = home_.File("cli-map.json").toStdString();
  const testing::ProgramRun cli = Cli(site, {"--format", "json", "-o", cli_json});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  const std::string json =
      testing::ReadFile(QFile::encodeName(home_.File("gui-map.json")).toStdString());
  // Checked apart from the comparison below, which two files that both lacked the entry would
  // still pass.
  EXPECT_NE(json.find("\"check_offsite\":true"), std::string::npos) << json;
  EXPECT_TRUE(json == testing::ReadFile(cli_json)) << json << "\n----\n"
                                                   << testing::ReadFile(cli_json);
}

// One broken address of a list and one page linking to it: the number of links,
// the address, its status or reason, and the page with its line ("a.htm:1").
using BrokenListed = std::tuple<std::int64_t, std::string, std::string, std::string>;

// The list "Broken offsite links, most linked first:" of veltrane-map --missing.
std::multiset<BrokenListed> BrokenListedByTheMapper(const std::string& err) {
  // A multiset lets the list and the table be compared whatever their order, while an entry that
  // appears twice still counts twice.
  std::multiset<BrokenListed> listed;
  const std::regex target_line(R"(^ *(\d+) links? +(\S+)  (.*)$)");
  const std::regex page_line(R"(^        in (.*)$)");
  std::istringstream lines(err);
  std::string line;
  bool in_list = false;
  BrokenListed target;
  std::smatch m;
  while (std::getline(lines, line)) {
    // A line that is not indented is a heading: it opens the list if it begins with the right
    // words and closes it otherwise. Blank lines change nothing.
    if (!line.empty() && line[0] != ' ') in_list = line.rfind("Broken offsite links", 0) == 0;
    if (!in_list) continue;
    if (std::regex_match(line, m, page_line)) {
      // The address read last stays in `target`, so each page line under it adds one entry with
      // the same count, address and reason.
      std::get<3>(target) = m[1];
      listed.insert(target);
    } else if (std::regex_match(line, m, target_line)) {
      target = {std::stoll(m[1]), m[2], m[3], ""};
    }
  }
  return listed;
}

TEST_F(NewMapOffsiteTest, ProblemsListsTheBrokenAddressesAsTheCommandLine) {
  const std::string gone = server_.Http() + "/status/404";
  const std::string loop = server_.Http() + "/loop/a";
  const std::string gone_for_good = server_.Http() + "/status/410";
  const QString site =
      WriteSite({gone, server_.Http() + "/status/200", loop, gone_for_good,
                 server_.Http() + "/redirect/301?to=/status/200", server_.Refused() + "/x"});
  DrawMap(site, true);
  MapWindow* window = OnlyMapWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(frame_->RouteCommand(CM_PROBLEMS));
  ProblemsWindow* problems = ProblemsWindow::Of(*frame_);
  ASSERT_NE(problems, nullptr);
  QTableView& table = *problems->Table();

  const testing::ProgramRun cli = Cli(site, {"--no-map", "--missing"});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  const std::multiset<BrokenListed> listed = BrokenListedByTheMapper(cli.err);
  // Three of the six addresses are broken: gone, linked from both pages, and loop and
  // gone_for_good, linked once each. That makes 2 + 1 + 1 = 4 entries.
  EXPECT_EQ(listed.size(), 4u) << cli.err;
  std::multiset<BrokenListed> rows;
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    const std::string problem = Cell(table, row, ProblemTable::kProblem);
    const std::string kind = "Broken offsite: ";
    // The site has no other kind of problem, so every row must carry this prefix. It is cut off
    // below, leaving just the status or reason, as in the mapper's list.
    ASSERT_EQ(problem.rfind(kind, 0), 0u) << problem;
    rows.insert(
        {std::stoll(Cell(table, row, ProblemTable::kLinks)),
         Cell(table, row, ProblemTable::kTarget), problem.substr(kind.size()),
         Cell(table, row, ProblemTable::kPage) + ":" + Cell(table, row, ProblemTable::kLine)});
  }
  EXPECT_EQ(rows, listed) << cli.err;
  EXPECT_EQ(problems->RowAt(0)->Target, gone) << "most linked first";
  EXPECT_EQ(problems->RowAt(0)->Links, 2);

  // A double-click marks the row's link; Enter opens the page that holds it.
  std::vector<QUrl> opened;
  // Records the addresses in place of opening them, so the test can see what Enter asked for.
  const UrlOpenerHook previous_opener = SetUrlOpenerHook([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    const ProblemRow& shown = *problems->RowAt(row);
    SCOPED_TRACE(shown.Target + " in " + shown.Page);
    testing::DoubleClickRow(table, row, ProblemTable::kTarget);
    const std::int64_t marked = window->View->MarkedLine();
    ASSERT_NE(marked, 0);
    const LinkNode& link = window->View->Lines().Node(marked);
    const std::uint32_t id = window->Map->OffsiteUrls.IdOf(link);
    ASSERT_NE(id, OffsiteAddresses::kNone);
    EXPECT_EQ(window->Map->OffsiteUrls.Address(id), shown.Target);
    // The address alone would not tell the two rows of gone apart; the line and the parent page
    // together show that this row's own link was marked.
    EXPECT_EQ(link.Line, shown.Line);
    ASSERT_NE(link.Parent, nullptr);
    EXPECT_EQ(SiteName(*window->Map, *link.Parent), shown.Page);
    opened.clear();
    testing::PressEnterOnRow(table, row);
    ASSERT_EQ(opened.size(), 1u);
    // The leading slash makes the whole file name match, so "a.htm" is not taken for the end of a
    // longer name.
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QString::fromStdString("/" + shown.Page)))
        << opened[0].toString().toStdString();
  }
  // The hook refers to the local `opened`, so the previous one is put back before that goes out of
  // scope.
  SetUrlOpenerHook(previous_opener);
  problems->hide();
}

TEST_F(NewMapOffsiteTest, BoxClearedAsksNothingAndMarksNothing) {
  const QString site = WriteSite({server_.Http() + "/status/404"});
  DrawMap(site, false);
  MapWindow* window = OnlyMapWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Map->OffsiteUrls.Checked);
  EXPECT_TRUE(window->Map->OffsiteUrls.Empty()) << "no whole address kept";
  EXPECT_TRUE(window->OffsiteCountsText().isEmpty());
  frame_->RouteCommand(CM_NEXTBROKENOFFSITE);
  EXPECT_EQ(window->View->MarkedLine(), 0) << "no line is broken";
  ASSERT_TRUE(frame_->RouteCommand(CM_PROBLEMS));
  ProblemsWindow* problems = ProblemsWindow::Of(*frame_);
  ASSERT_NE(problems, nullptr);
  EXPECT_EQ(problems->Table()->model()->rowCount(), 0) << "no broken rows without the check";
  problems->hide();
  // Stop() waits for the server to end, so the log read next is complete.
  server_.Stop();
  EXPECT_TRUE(server_.PathsAsked().empty());
}

TEST_F(NewMapOffsiteTest, CancelEscapeAndAltF4StopTheCheckAndKeepWhatWasAnswered) {
  const struct {
    const char* name;
    // Lambdas without captures convert to this plain function pointer; the window is handed to
    // them as their argument.
    void (*stop)(ParseProgressWindow&);
  } ways[] = {
      {"cancel-button", [](ParseProgressWindow& w) { w.CancelButton()->click(); }},
      {"escape", [](ParseProgressWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"alt-f4", [](ParseProgressWindow& w) { w.close(); }},
  };
  const std::string ok = server_.Http() + "/status/200";
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // A slow answer of its own for each round, so that the log tells when it was asked.
    const std::string slow_path = std::string("/slow/30?") + way.name;
    const std::string slow = server_.Http() + slow_path;
    const QString site = WriteSite({ok, slow});
    bool seen_checking = false;
    bool stopped = false;
    // DrawMap() blocks until the check ends, so the stop has to come from a timer fired by the
    // events handled during the check.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // Null before the progress window opens and after it has gone; those ticks do nothing.
      auto* window = dynamic_cast<ParseProgressWindow*>(ActiveProgressWindow);
      if (window == nullptr || stopped) return;
      if (window->StatusText().rfind("Checking offsite addresses: ", 0) == 0) seen_checking = true;
      const std::vector<std::string> asked = server_.PathsAsked();
      const bool slow_asked = std::find(asked.begin(), asked.end(), slow_path) != asked.end();
      // Stops only when one address has been answered and the slow one has reached the server.
      // That fixes the outcome checked below: ok has its answer and slow is the one cut off.
      if (seen_checking && slow_asked &&
          window->StatusText().rfind("Checking offsite addresses: 1 of 2", 0) == 0) {
        // Set before the stop, so that a tick arriving while the window handles it does not stop
        // twice.
        stopped = true;
        way.stop(*window);
      }
    });
    watch.start();
    DrawMap(site, true);
    watch.stop();
    EXPECT_TRUE(seen_checking) << "the window says which phase runs";
    EXPECT_TRUE(stopped);
    MapWindow* window = OnlyMapWindow();
    ASSERT_NE(window, nullptr) << "the map opens with what was found";
    const OffsiteResult* answered = ResultOfUrl(*window, ok);
    const OffsiteResult* cut = ResultOfUrl(*window, slow);
    ASSERT_NE(answered, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(answered->Kind, OffsiteKind::Ok);
    EXPECT_EQ(cut->Kind, OffsiteKind::Unchecked);
    EXPECT_EQ(cut->Reason, "cancelled");
    EXPECT_TRUE(window->RunOptions.Cancelled);
    // OnlyMapWindow() gives null if two are open, so this round's map must close before the next
    // round.
    EXPECT_TRUE(frame_->CloseChildren());
  }
}

TEST_F(NewMapOffsiteTest, DuringTheCheckNoMapWindowClosesAndClosingTheProgramStopsIt) {
  DrawMap(WriteSite({server_.Http() + "/status/200"}), false);
  ASSERT_NE(OnlyMapWindow(), nullptr);
  // A QPointer, so that a window destroyed during the check would show as null afterwards.
  QPointer<MapWindow> earlier = OnlyMapWindow();
  const std::string slow_path = "/slow/30?closing";
  const QString site = WriteSite({server_.Http() + "/status/200", server_.Http() + slow_path});
  bool acted = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* window = dynamic_cast<ParseProgressWindow*>(ActiveProgressWindow);
    if (window == nullptr || acted) return;
    const std::vector<std::string> asked = server_.PathsAsked();
    // Waits until the slow request is under way, so the check is still running while the next
    // lines act on the frame.
    if (window->StatusText().rfind("Checking offsite addresses: ", 0) != 0 ||
        std::find(asked.begin(), asked.end(), slow_path) == asked.end())
      return;
    acted = true;
    EXPECT_FALSE(earlier->CanClose()) << "no map window closes while the check runs";
    EXPECT_FALSE(frame_->CloseChildren());
    frame_->close();
  });
  watch.start();
  DrawMap(site, true);
  watch.stop();
  EXPECT_TRUE(acted);
  // The earlier map must still exist when New Map returns; the end of the main window is waited
  // for only after that.
  EXPECT_NE(earlier, nullptr);
  EXPECT_TRUE(testing::WaitUntil([this] { return frame_ == nullptr; })) << "the program ends";
  EXPECT_EQ(ActiveProgressWindow, nullptr);
}

}  // namespace
}  // namespace veltrane
