// Search > Problems... after New Map: its rows are what veltrane-map --missing
// lists for the same site (with --html5 --check-anchors for a map read as HTML5);
// a double-click marks a row's link in the map, Enter opens its page; it follows
// the active map window and is empty without one.
#include "ui/map_window/problems_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/beep.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/url_opener.h"
#include "problem_table_clicks.h"
#include "report/linked_target.h"
#include "run_program.h"
#include "started_program.h"
#include "temporary_home.h"
#include "ui/map_window/map_view.h"

namespace veltrane {
namespace {

const std::string kProgram = VELTRANE_MAP_PROGRAM;

using testing::Cell;
const std::string kExamples = std::string(VELTRANE_EXAMPLES_DIR) + "/site";
const std::string kFixtures = VELTRANE_FIXTURES_DIR;

// One line of a list: the problem, the number of links, the target, and the
// linking page with its line ("index.htm:12"; for a letter-case match, what the
// link writes).
using Listed = std::tuple<std::string, std::int64_t, std::string, std::string>;

// The lists of veltrane-map --missing, read from its standard error.
std::multiset<Listed> ListedByTheMapper(const std::string& err) {
  // A multiset ignores the order of the lines but still counts repeats, so two links to one target
  // from the same place in a page stay two entries.
  std::multiset<Listed> listed;
  // Splits "  3 links  old.htm" into the count 3 and the target "old.htm". The target is matched
  // lazily so that a trailing "  (written ...)" note is left out of it.
  const std::regex target_line(R"(^ *(\d+) links? +(.*?)(  \(written .*\))?$)");
  // The eight leading spaces and the "in" set a linking page apart from a target line, which has a
  // number after its spaces.
  const std::regex page_line(R"(^        in (.*)$)");
  // Here one line holds the whole entry: "  Old.htm  ->  old.htm  (2 links)" gives "Old.htm" as
  // written, "old.htm" as the target and 2 in the fourth group.
  const std::regex case_line(R"(^  (.*)  ->  (.*?)(  \((\d+) links\))?$)");
  std::istringstream lines(err);
  std::string line, section, problem, target;
  std::int64_t links = 0;
  std::smatch m;
  while (std::getline(lines, line)) {
    // A heading sets the section for the lines after it. The section names are spelled as the
    // table's Problem column shows them, so that the tuples of both sides can be compared
    // directly.
    if (line.rfind("Missing links", 0) == 0) section = "Missing";
    if (line.rfind("Did you mean", 0) == 0) section = "Letter case";
    if (line.rfind("Missing anchors", 0) == 0) section = "Missing anchor";
    if (section == "Letter case" && std::regex_match(line, m, case_line)) {
      // The number of links is only printed in parentheses on some lines; a line without it counts
      // as one link.
      listed.insert({section, m[4].matched ? std::stoll(m[4]) : 1, m[2], m[1]});
    } else if (section != "Letter case" && std::regex_match(line, m, page_line)) {
      // Links and target are those of the last target line read, so a target followed by three
      // page lines gives three entries with the same count.
      listed.insert({section, links, target, m[1]});
    } else if (section != "Letter case" && std::regex_match(line, m, target_line)) {
      // Nothing is inserted yet: a target line is only remembered until its page lines come.
      links = std::stoll(m[1]);
      target = m[2];
    }
  }
  return listed;
}

// The table's rows as the same lines.
std::multiset<Listed> ListedInTheTable(const QTableView& table) {
  std::multiset<Listed> listed;
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    const std::string problem = Cell(table, row, ProblemTable::kProblem);
    // Joined as "page:line", the form in which the mapper's page lines name the place of a link.
    const std::string page =
        Cell(table, row, ProblemTable::kPage) + ":" + Cell(table, row, ProblemTable::kLine);
    // The links are read back from the cell's text, so this also checks what the user sees. A
    // letter-case row carries the link as written instead of its page, just as the mapper's line
    // for it does.
    listed.insert({problem, std::stoll(Cell(table, row, ProblemTable::kLinks)),
                   Cell(table, row, ProblemTable::kTarget),
                   problem == "Letter case" ? Cell(table, row, ProblemTable::kWritten) : page});
  }
  return listed;
}

// Sorts the same four rows three times in a row, each time starting from the order the last sort
// left, so that ties show whether the sort is stable.
TEST(ProblemTable, SortsStablyAndTheSelectionFollowsItsRow) {
  ProblemTable table;
  // The problem is not set here; the last check expects a row left that way to show "Missing".
  const auto row = [](std::int64_t links, const char* target, const char* page, int line) {
    ProblemRow r;
    r.Links = links;
    r.Target = target;
    r.Page = page;
    r.Line = static_cast<std::uint32_t>(line);
    return r;
  };
  table.SetRows(
      {row(1, "a", "p2", 9), row(3, "b", "p1", 2), row(1, "c", "p1", 10), row(3, "d", "p3", 1)});
  QItemSelectionModel selection(&table);
  const auto targets = [&table] {
    std::string shown;
    for (int r = 0; r < table.rowCount(); ++r) shown += table.RowAt(r)->Target;
    return shown;
  };
  // Links are a 1, b 3, c 1, d 3: the two threes come first, and within each pair the order of
  // insertion stays, which gives "bdac".
  table.sort(ProblemTable::kLinks, Qt::DescendingOrder);
  EXPECT_EQ(targets(), "bdac") << "ties keep their order";
  selection.setCurrentIndex(table.index(2, 0), QItemSelectionModel::SelectCurrent);
  // Lines are d 1, b 2, a 9, c 10. Compared as text, 10 would come before 2 and 9.
  table.sort(ProblemTable::kLine, Qt::AscendingOrder);
  EXPECT_EQ(targets(), "dbac") << "lines as numbers: 10 after 9";
  EXPECT_EQ(table.RowAt(selection.currentIndex().row())->Target, "a");
  // Pages are d p3, a p2, and p1 for both b and c. The tie keeps b before c from the previous
  // order "dbac", hence "dabc".
  table.sort(ProblemTable::kPage, Qt::DescendingOrder);
  EXPECT_EQ(targets(), "dabc");
  EXPECT_EQ(table.index(0, ProblemTable::kLine).data().toInt(), 1);
  EXPECT_EQ(table.index(0, ProblemTable::kProblem).data().toString(), "Missing");
}

// Runs the program's main window in a temporary home directory. The tests draw maps through
// DrawMap, open the window through OpenProblems, and read the rows back from its table.
class ProblemsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartWithAboutClosed(app_, frame_); }
  void TearDown() override {
    if (ProblemsWindow* window = ProblemsWindow::Of(*frame_)) window->hide();
  }

  // Runs New Map on `site` from `home`, reading its pages as HTML5 or not.
  MapWindow* DrawMap(const std::string& site, const std::string& home, bool html5) {
    // The answers to the New Map dialog are set up before the command that asks for them.
    testing::AnswerNewMap(home, site, html5);
    frame_->NewMap();
    QCoreApplication::processEvents();
    // The last window of the list is taken as the one just drawn. Null means that no map window
    // came up, which the callers assert on before they use it.
    const auto windows = testing::MapWindowsOf(*frame_);
    return windows.empty() ? nullptr : windows.back();
  }

  ProblemsWindow* OpenProblems() {
    EXPECT_TRUE(frame_->RouteCommand(CM_PROBLEMS));
    ProblemsWindow* window = ProblemsWindow::Of(*frame_);
    EXPECT_NE(window, nullptr);
    return window;
  }

  // A map window is the content of an MDI subwindow, and it is the subwindow, its parent, that the
  // MDI area can activate.
  static void Activate(MapWindow* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    sub->mdiArea()->setActiveSubWindow(sub);
  }

  // Members are destroyed in reverse order, so the temporary home is there before the application
  // starts and outlasts it. The frame is held by a QPointer, which turns null if the frame is
  // deleted.
  testing::TemporaryHome home_;
  MapApplication app_;
  QPointer<MainFrame> frame_;
};

// Reads each site twice, once through the window and once through the command-line program, and
// expects the same entries. The order is checked apart from that, since the multisets drop it.
TEST_F(ProblemsWindowTest, RowsAreWhatVeltraneMapMissingLists) {
  struct Case {
    const char* name;
    std::string site;
    std::string home;
    bool html5;
  };
  const Case cases[] = {
      {"sample-site", kExamples, "index.htm", false},
      {"sample-site-as-html5", kExamples, "index.htm", true},
      {"fragments-as-html5", kFixtures + "/fragments", "index.htm", true},
      {"letter-case", kFixtures + "/letter_case", "index.htm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapWindow* window = DrawMap(c.site, c.home, c.html5);
    ASSERT_NE(window, nullptr);
    ProblemsWindow* problems = OpenProblems();
    EXPECT_EQ(problems->ShownMap(), window);
    std::vector<std::string> args = {"--home",  c.home,     "--host",   "www.example.test",
                                     "--quiet", "--no-map", "--missing"};
    // A map read as HTML5 also lists missing anchors, which the command-line program has to be
    // asked for with its own option.
    if (c.html5) args.insert(args.end(), {"--html5", "--check-anchors"});
    args.push_back(c.site);
    const testing::ProgramRun cli = testing::RunProgram(kProgram, args);
    ASSERT_EQ(cli.exit_code, 0) << cli.err;
    const std::multiset<Listed> listed = ListedByTheMapper(cli.err);
    // Two empty lists would be equal too, for instance if the report's wording no longer matched
    // the patterns above.
    EXPECT_FALSE(listed.empty()) << cli.err;
    EXPECT_EQ(ListedInTheTable(*problems->Table()), listed) << cli.err;
    // Most linked first.
    for (int row = 1; row < problems->Table()->model()->rowCount(); ++row)
      EXPECT_GE(problems->RowAt(row - 1)->Links, problems->RowAt(row)->Links);
    // Each case starts without map windows and with the Problems window hidden, so that the rows
    // of one site cannot be taken for the next one's.
    problems->hide();
    ASSERT_TRUE(frame_->CloseChildren());
  }
}

// Takes every row through both actions: the double-click is checked against the node marked in the
// map, Enter against the URL handed to the opener.
TEST_F(ProblemsWindowTest, ADoubleClickMarksTheLinkAndEnterOpensItsPage) {
  MapWindow* window = DrawMap(kExamples, "index.htm", true);
  ASSERT_NE(window, nullptr);
  ProblemsWindow* problems = OpenProblems();
  QTableView& table = *problems->Table();
  std::vector<QUrl> opened;
  // The hook takes the place of the real opener, so that no browser starts, and returns true as if
  // the page had been opened.
  const UrlOpenerHook previous_opener = SetUrlOpenerHook([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  int beeps = 0;
  const BeepHook previous_beep = SetBeepHook([&beeps] { ++beeps; });
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    SCOPED_TRACE(Cell(table, row, ProblemTable::kTarget));
    const ProblemRow& shown = *problems->RowAt(row);
    testing::DoubleClickRow(table, row, ProblemTable::kTarget);
    const std::int64_t marked = window->View->MarkedLine();
    ASSERT_NE(marked, 0);
    const LinkNode& link = window->View->Lines().Node(marked);
    EXPECT_EQ(link.Line, shown.Line) << "the link on the row's line of its page";
    ASSERT_NE(link.Parent, nullptr);
    // The marked node is the link itself; the page that contains it is its parent, and that is the
    // page the row names.
    EXPECT_EQ(SiteName(*window->Map, *link.Parent), shown.Page);
    // Emptied after the double-click, so that the one URL expected below can only come from Enter.
    opened.clear();
    testing::PressEnterOnRow(table, row);
    ASSERT_EQ(opened.size(), 1u);
    // The page's file, as it is named on disk where its link writes it otherwise.
    EXPECT_TRUE(
        opened[0].toLocalFile().endsWith(QString::fromStdString(shown.Page), Qt::CaseInsensitive))
        << opened[0].toString().toStdString();
  }
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(problems->isVisible()) << "Enter opens the page, the window stays";
  // Both hooks refer to local variables of this test, so the previous ones go back before those
  // variables are gone.
  SetUrlOpenerHook(previous_opener);
  SetBeepHook(previous_beep);
  ASSERT_TRUE(frame_->CloseChildren());
}

// Walks through the changes of the active window in turn: the newest map, the other one after
// activation, the one left after a deletion, and none.
TEST_F(ProblemsWindowTest, FollowsTheActiveMapWindowAndIsEmptyWithoutOne) {
  MapWindow* sample = DrawMap(kExamples, "index.htm", false);
  MapWindow* fragments = DrawMap(kFixtures + "/fragments", "index.htm", true);
  ASSERT_NE(sample, nullptr);
  ASSERT_NE(fragments, nullptr);
  ProblemsWindow* problems = OpenProblems();
  EXPECT_EQ(problems->ShownMap(), fragments);
  // Kept to recognise the fragments site's rows again later. It only serves because the sample
  // site has a different number of them, which is checked after the switch.
  const int fragment_rows = problems->Table()->model()->rowCount();
  Activate(sample);
  EXPECT_EQ(problems->ShownMap(), sample);
  EXPECT_NE(problems->Table()->model()->rowCount(), fragment_rows);
  EXPECT_EQ(Cell(*problems->Table(), 0, ProblemTable::kTarget), "history.htm");
  // A click on a header sorts by its column; the rows keep their links.
  problems->Table()->horizontalHeader()->setSortIndicator(ProblemTable::kPage, Qt::AscendingOrder);
  QStringList pages;
  for (int row = 0; row < problems->Table()->model()->rowCount(); ++row)
    pages << QString::fromStdString(Cell(*problems->Table(), row, ProblemTable::kPage));
  QStringList sorted = pages;
  sorted.sort();
  EXPECT_EQ(pages, sorted);
  // RowAt has to count in the order shown, not in the order the rows were set, or a click after
  // sorting would act on another row's link.
  for (int row = 0; row < problems->Table()->model()->rowCount(); ++row)
    EXPECT_EQ(QString::fromStdString(problems->RowAt(row)->Page), pages[row]);
  // A map window going leaves the other one's problems.
  delete sample;
  // Lets the events that the deletion posted run before the window is asked which map it shows.
  QCoreApplication::processEvents();
  EXPECT_EQ(problems->ShownMap(), fragments);
  EXPECT_EQ(problems->Table()->model()->rowCount(), fragment_rows);
  // With the last map window closed the Problems window stays open, showing no map and no rows.
  frame_->RouteCommand(CM_CLOSECHILDREN);
  QCoreApplication::processEvents();
  EXPECT_EQ(problems->ShownMap(), nullptr);
  EXPECT_EQ(problems->Table()->model()->rowCount(), 0);
  EXPECT_TRUE(problems->isVisible());
}

}  // namespace
}  // namespace veltrane
