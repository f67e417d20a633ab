#include "ui/print/print_map_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPrinter>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "message_box_recorder.h"
#include "pdf_pages.h"
#include "platform/log_font.h"
#include "platform/plain_window.h"
#include "platform/printer.h"
#include "platform/screen_resolution.h"
#include "print_dialog_answer.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/print/map_printout.h"
#include "ui/print/print_line.h"
#include "ui/print/printer_font.h"

namespace veltrane {
namespace {

using testing::AnswerPrintDialog;
using testing::MessageBoxRecorder;
using testing::PdfPageCount;
using testing::PdfPageText;
using testing::PrintChoice;
using testing::PrintDialogSeen;
using testing::TemporaryHome;

// The map of the sample site, as New Map makes it with the site address
// www.example.test.
void SampleSiteMap(SiteMap& map) {
  map.BaseDir = std::string(VELTRANE_EXAMPLES_DIR) + "/site\\";
  LinkAddress home;
  home.Host = "www.example.test";
  home.Scheme = "http";
  home.Path = "index.htm";
  SiteCrawl(map, home, {});
}

// Map lines per page of the current PrinterFont on `printer`'s paper.
int LinesPerPage(Printer& printer) {
  const LogFont on_paper =
      ScaledLogFont(PrinterFont, ScreenPixelsPerInch(), printer.Device().logicalDpiY());
  const int line_height = QFontMetrics(ToQFont(on_paper), &printer.Device()).height();
  return printer.Device().height() / line_height - 2;
}

// A root with enough children for `lines` lines in all.
std::vector<MapLine> FlatTree(int lines) {
  std::vector<MapLine> tree = {{0, "index.htm"}};
  for (int i = 1; i < lines; ++i) tree.push_back({1, "p" + std::to_string(i) + ".htm"});
  return tree;
}

// A top-level window standing in for the map window, and the printer font the
// main frame starts with.
class PrintMapTest : public ::testing::Test {
 protected:
  PrintMapTest() {
    PrinterFont = DefaultPrinterFont();
    window.show();
  }
  TemporaryHome home;
  PlainWindow window{nullptr, QStringLiteral("Map")};
};

TEST_F(PrintMapTest, PrintsTheSampleSiteToAPdfFile) {
  SiteMap map;
  SampleSiteMap(map);
  ASSERT_EQ(map.LinkCount, 20);
  Printer printer;
  const QString file = home.File("map.pdf");
  PrintDialogSeen seen;
  AnswerPrintDialog(PrintChoice{}, &seen);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(PrintMapCommand(map, printer, &window));
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_EQ(seen.File, file);
  EXPECT_EQ(seen.LastPage, 1);
  ASSERT_EQ(PdfPageCount(file), 1) << "needs poppler-utils";
  const QString text = PdfPageText(file, 1);
  for (const char* expected :
       {"#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link", "index.htm",
        "about.htm", "images/committee.png", "rides\\saturday.htm", "#history.htm#", "#mailto#",
        "(events\\calendar.htm)", "\"http://www.weather.example/forecast\""}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                              << text.toStdString();
  }
  // The legend comes first, the root's line next.
  EXPECT_TRUE(text.trimmed().startsWith("#...# Missing Link File")) << text.toStdString();
  EXPECT_LT(text.indexOf("Offsite Link"), text.indexOf("index.htm"));
  // For a look at the page: VELTRANE_KEEP_PRINT=dir keeps the PDF there.
  if (const QString keep = qEnvironmentVariable("VELTRANE_KEEP_PRINT"); !keep.isEmpty())
    QFile::copy(file, QDir(keep).filePath("sample-site-map.pdf"));
}

TEST_F(PrintMapTest, PrintsOnlyPageTwoOfThree) {
  // The lines per page depend on the paper, so the map is made three pages
  // long for whatever paper is set.
  Printer printer;
  const int per_page = LinesPerPage(printer);
  ASSERT_GT(per_page, 50);
  SiteMap map;
  BuildMap(map, FlatTree(2 * per_page + 10));
  PrintChoice choice;
  choice.From = 2;
  choice.To = 2;
  PrintDialogSeen seen;
  AnswerPrintDialog(choice, &seen);
  EXPECT_TRUE(PrintMapCommand(map, printer, &window));
  EXPECT_EQ(seen.LastPage, 3);
  const QString file = home.File("map.pdf");
  ASSERT_EQ(PdfPageCount(file), 1);
  const QString text = PdfPageText(file, 1);
  EXPECT_TRUE(text.contains("Offsite Link"));
  // Lines per_page to 2 per_page - 1, that is p<per_page> to p<2 per_page - 1>.
  const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  EXPECT_TRUE(words.contains(QStringLiteral("p%1.htm").arg(per_page)));
  EXPECT_TRUE(words.contains(QStringLiteral("p%1.htm").arg(2 * per_page - 1)));
  EXPECT_FALSE(words.contains(QStringLiteral("p%1.htm").arg(per_page - 1)));
  EXPECT_FALSE(words.contains(QStringLiteral("p%1.htm").arg(2 * per_page)));
  EXPECT_FALSE(words.contains("index.htm"));
}

TEST_F(PrintMapTest, CancellingTheDialogPrintsNothingAndReleasesEverything) {
  SiteMap map;
  BuildMap(map, RandomTree(300, 6, 3));
  Printer printer;
  const auto lines_before = PrintLine::LiveCount();
  const auto printouts_before = MapPrintout::LiveCount();
  AnswerPrintDialog(PrintChoice{true});
  MessageBoxRecorder boxes;
  EXPECT_FALSE(PrintMapCommand(map, printer, &window));
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_FALSE(QFile::exists(home.File("map.pdf")));
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(PrintLine::LiveCount(), lines_before);
  EXPECT_EQ(MapPrintout::LiveCount(), printouts_before);
}

TEST_F(PrintMapTest, AfterAJobTheWindowIsEnabledAndTheLinesAndPrintoutAreReleased) {
  SiteMap map;
  BuildMap(map, RandomTree(300, 6, 4));
  Printer printer;
  const auto lines_before = PrintLine::LiveCount();
  const auto printouts_before = MapPrintout::LiveCount();
  std::int64_t lines_during = 0, printouts_during = 0;
  PrintChoice choice;
  choice.AfterAnswer = [&] {
    lines_during = PrintLine::LiveCount();
    printouts_during = MapPrintout::LiveCount();
  };
  AnswerPrintDialog(choice);
  EXPECT_TRUE(PrintMapCommand(map, printer, &window));
  EXPECT_EQ(lines_during, lines_before + 300);
  EXPECT_EQ(printouts_during, printouts_before + 1);
  EXPECT_EQ(PrintLine::LiveCount(), lines_before);
  EXPECT_EQ(MapPrintout::LiveCount(), printouts_before);
  EXPECT_TRUE(window.isEnabled());
  // The map is only read: the walk position stays where it stood.
  EXPECT_EQ(map.Cursor, map.Root);
}

TEST_F(PrintMapTest, AJobThatDidNotPrintIsToldInTheCommandsWords) {
  Printer printer;
  const struct {
    const char* name;
    PrintOutcome outcome;
    QString text;  // empty: no box
  } cases[] = {
      {"printed", PrintOutcome::Printed, QString()},
      {"dialog-cancelled", PrintOutcome::DialogCancelled, QString()},
      {"cancelled", PrintOutcome::Cancelled, QStringLiteral("Printing was cancelled.")},
      {"failed", PrintOutcome::Failed,
       QStringLiteral("The document could not be printed on %1.").arg(printer.Name())},
      {"busy", PrintOutcome::Busy,
       QStringLiteral("Another document is being printed. Try again when it is done.")},
  };
  for (const auto& c : cases) {
    MessageBoxRecorder boxes;
    ShowPrintOutcome(c.outcome, printer, &window);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(boxes.Requests().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(boxes.Requests().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Requests()[0].Text, c.text) << c.name;
    EXPECT_EQ(boxes.Requests()[0].Caption, "Printing") << c.name;
    EXPECT_EQ(boxes.Requests()[0].Style, MB_OK) << c.name;
    EXPECT_EQ(boxes.Requests()[0].Owner, &window) << c.name;
  }
}

TEST_F(PrintMapTest, AFileThatCannotBeWrittenIsToldOnce) {
  SiteMap map;
  BuildMap(map, SmallTree());
  Printer printer;
  // The dialog itself refuses a file it cannot write; the directory goes after it.
  QDir(home.Path()).mkdir("gone");
  PrintChoice choice;
  choice.File = home.File("gone/map.pdf");
  choice.AfterAnswer = [&] { QDir(home.File("gone")).removeRecursively(); };
  AnswerPrintDialog(choice);
  MessageBoxRecorder boxes;
  EXPECT_FALSE(PrintMapCommand(map, printer, &window));
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Text, "The document could not be printed on PDF file.");
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(PrintMapTest, EachJobTakesThePrinterFontAnew) {
  Printer printer;
  const int per_page = LinesPerPage(printer);
  SiteMap map;
  BuildMap(map, FlatTree(per_page + 1));
  PrintDialogSeen seen;
  AnswerPrintDialog(PrintChoice{true}, &seen);
  PrintMapCommand(map, printer, &window);
  EXPECT_EQ(seen.LastPage, 2);
  // A font a third of the size fits the same lines on one page.
  PrinterFont.Height = 6;
  PrintDialogSeen smaller;
  AnswerPrintDialog(PrintChoice{true}, &smaller);
  PrintMapCommand(map, printer, &window);
  EXPECT_EQ(smaller.LastPage, 1);
}

// The height in points of each word `word` on page 1 of a PDF file, as poppler
// boxes it: the font's ascent and descent at the size the text is printed in.
std::vector<double> WordHeights(const QString& file, const QString& word) {
  const QString boxes =
      QString::fromUtf8(testing::Poppler("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"}));
  static const QRegularExpression box(
      QString::fromLatin1(R"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">)re"
                          R"re(([^<]*)</word>)re"));
  std::vector<double> heights;
  for (auto match = box.globalMatch(boxes); match.hasNext();) {
    const auto m = match.next();
    if (m.captured(3) == word)
      heights.push_back(m.captured(2).toDouble() - m.captured(1).toDouble());
  }
  return heights;
}

TEST_F(PrintMapTest, APrintedFontHasTheSizeItHasOnTheScreen) {
  struct Case {
    const char* name;
    LogFont font;
  };
  QFont eleven_points = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  eleven_points.setPointSize(11);
  eleven_points.setBold(true);
  QFont six_points = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  six_points.setPointSize(6);
  const Case cases[] = {{"the-default-printer-font", DefaultPrinterFont()},
                        {"a-fixed-font-chosen-at-11-points", FromQFont(eleven_points)},
                        {"a-font-chosen-at-6-points", FromQFont(six_points)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterFont = c.font;
    SiteMap map;
    BuildMap(map, SmallTree());
    Printer printer;
    AnswerPrintDialog(PrintChoice{});
    MessageBoxRecorder boxes;
    ASSERT_TRUE(PrintMapCommand(map, printer, &window));
    const QString file = home.File("map.pdf");
    ASSERT_EQ(PdfPageCount(file), 1) << "needs poppler-utils";
    // On screen the font's cell is Height pixels of the screen's resolution; on
    // paper it is to take as many inches.
    const double screen_points = 72.0 * c.font.Height / ScreenPixelsPerInch();
    const std::vector<double> heights = WordHeights(file, QStringLiteral("index.htm"));
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_NEAR(heights[0], screen_points, 0.1 * screen_points)
        << "printed " << heights[0] << " pt for " << screen_points << " pt on screen";
    QFile::remove(file);
  }
}

TEST_F(PrintMapTest, TheLegendEndsInsideThePage) {
  // Drawn in the default printer font it would run past the page's right edge
  // on A4; it is drawn smaller instead, whole.
  SiteMap map;
  BuildMap(map, SmallTree());
  Printer printer;
  AnswerPrintDialog(PrintChoice{});
  ASSERT_TRUE(PrintMapCommand(map, printer, &window));
  const QString file = home.File("map.pdf");
  ASSERT_EQ(PdfPageCount(file), 1) << "needs poppler-utils";
  const QString boxes =
      QString::fromUtf8(testing::Poppler("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"}));
  const QRegularExpression page(QStringLiteral(R"re(<page width="([^"]*)")re"));
  const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([^"]*)" yMin="[^"]*" )re"
                     R"re(xMax="([^"]*)" yMax="[^"]*">([^<]*)</word>)re"));
  const double page_width = page.match(boxes).captured(1).toDouble();
  ASSERT_GT(page_width, 0.0);
  QStringList legend;
  double legend_end = 0.0;
  for (auto match = word.globalMatch(boxes); match.hasNext() && legend.size() < 10;) {
    const auto m = match.next();
    legend << m.captured(3);
    legend_end = m.captured(2).toDouble();
  }
  EXPECT_EQ(legend.join(QLatin1Char(' ')).toStdString(),
            // poppler writes the double quotes as entities
            "#...# Missing Link File, (...) Circular Link, &quot;...&quot; Offsite Link");
  EXPECT_LE(legend_end, page_width) << legend_end << " pt on a page " << page_width << " pt wide";
}

}  // namespace
}  // namespace veltrane
