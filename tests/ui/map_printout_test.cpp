/*
 * Prints site maps onto a recording surface and checks the page division, the legend, the
 * connecting strokes, the marks around names and the scaling to a printer's resolution.
 * AddMapLines flattens the tree into a PrintLineList, SetPrintParams works out the layout from the
 * surface and page size, and PrintPage then draws one page whose calls the tests read back. That
 * order matters, because the layout depends on the list and on the surface's metrics. The last
 * tests cover font scaling and the line list alone.
 */
#include "ui/print/map_printout.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "platform/log_font.h"
#include "platform/recording_surface.h"
#include "platform/screen_resolution.h"
#include "test_maps.h"
#include "ui/print/print_line_list.h"
#include "ui/print/printer_font.h"

namespace veltrane {
namespace {

using Op = RecordingSurface::Op;

// The default host equals the SiteHost the tests set, which makes the link a local one; another
// host makes it offsite.
LinkAddress Address(const std::string& path, const char* host = "site") {
  LinkAddress a;
  a.Host = host;
  a.Scheme = "http";
  a.Path = path;
  return a;
}

// A root with `children` links below it, named p1, p2, ...
void FlatMap(SiteMap& map, int children) {
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  // New links go below the map's Cursor, which stays at the root here, so the map has children + 1
  // lines in all.
  for (int i = 1; i <= children; ++i) map.AddLink(Address("p" + std::to_string(i)));
}

// A printout laid out on a recording surface whose lines are `line_height` high.
struct Job {
  Job(SiteMap& map, int page_height, int line_height = 18) {
    AddMapLines(map, lines);
    // Must come before SetPrintParams, which derives the line height and the lines per page from
    // these metrics.
    surface.SetFixedMetrics(line_height, 12);
    printout.SetPrintParams(&surface, QSize(700, page_height));
  }
  // Texts drawn on `page`, with their y coordinates.
  std::vector<std::pair<int, QString>> Texts(int page) {
    // Leaves only this page's calls on the surface. The first text is the legend wherever the page
    // has room for one.
    surface.Clear();
    printout.PrintPage(page);
    std::vector<std::pair<int, QString>> out;
    for (const auto& c : surface.CallsOf(Op::Text)) out.emplace_back(c.Y, c.Text);
    return out;
  }
  PrintLineList lines;
  RecordingSurface surface;
  // Initialised after lines, which must therefore stay declared above it. It receives the list
  // while it is still empty; the constructor body fills the list before the layout is worked out.
  MapPrintout printout{QString(), lines};
};

TEST(MapPrintout, PaginationOf990PixelPages) {
  struct Case {
    const char* name;
    int nodes;
    int pages;
  };
  // 990 / 18 gives 55 rows, and the legend with the blank row under it takes two, leaving 53 map
  // lines. So 53 nodes fill one page, 54 need a second, 106 fill two and 107 need a third.
  for (const Case& c : {Case{"exactly-one-page", 53, 1}, Case{"one-line-more", 54, 2},
                        Case{"two-full-pages", 106, 2}, Case{"two-pages-and-one", 107, 3}}) {
    SCOPED_TRACE(c.name);
    SiteMap map;
    // The root is a node too, so it gets one child fewer than the number of nodes.
    FlatMap(map, c.nodes - 1);
    Job job(map, 990);
    EXPECT_EQ(job.printout.LineHeight, 18);
    EXPECT_EQ(job.printout.LinesPerPage, 53);
    int min_page = 0, max_page = 0;
    EXPECT_TRUE(job.printout.GetDialogInfo(min_page, max_page));
    EXPECT_EQ(min_page, 1);
    EXPECT_EQ(max_page, c.pages);
    // Pages the service would print: the first, then while the next-page query says so.
    int printed = 0;
    for (int page = 1;; ++page) {
      job.Texts(page);
      ++printed;
      // Asked after the page is printed, so the first page comes out whatever HasPage would say of
      // it.
      if (!job.printout.HasPage(page + 1)) break;
    }
    EXPECT_EQ(printed, c.pages);
  }
}

TEST(MapPrintout, SecondPageOf54HoldsTheLastLineOnly) {
  SiteMap map;
  FlatMap(map, 53);
  Job job(map, 990);
  const auto page2 = job.Texts(2);
  ASSERT_EQ(page2.size(), 2u);
  EXPECT_EQ(page2[1], std::make_pair(36, QString("p53")));
  // Indexes count from 0 with the root first, so page 1 holds 0 to 52 and p53, at index 53, is
  // alone on page 2.
  EXPECT_EQ(job.printout.FirstIndex, 53);
  EXPECT_EQ(job.printout.LastIndex, 53);
}

TEST(MapPrintout, LegendOnRowZeroAndMapFromRowTwoOnEveryPage) {
  SiteMap map;
  FlatMap(map, 120);
  Job job(map, 990);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    job.surface.Clear();
    job.printout.PrintPage(page);
    const auto texts = job.surface.CallsOf(Op::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].X, 10);
    EXPECT_EQ(texts[0].Y, 0);
    EXPECT_EQ(texts[0].Text, "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link");
    EXPECT_EQ(texts[0].Text.size(), 64);
    EXPECT_EQ(texts[1].Y, 2 * 18);
    // The page's first map line is index 53 (p - 1): the root, p53 or p106.
    EXPECT_EQ(texts[1].Text,
              page == 1 ? QString("index.htm") : "p" + QString::number(53 * (page - 1)));
    // One text is the legend and the map starts on row 2, so the last line's row equals the number
    // of texts. On a full page that is row 54 at y = 972, which ends exactly at 990.
    EXPECT_EQ(texts.back().Y, (static_cast<int>(texts.size()) - 1 + 1) * 18);
  }
}

TEST(MapPrintout, TheLegendFitsThePrintableWidthDrawnSmallerWhereItMust) {
  // The default printer font on a printer of 300 pixels an inch: the legend ends
  // past a narrow page's right edge in it, so it is drawn smaller there, whole.
  struct Case {
    const char* name;
    int page_width;
    bool smaller;
  };
  for (const Case& c : {Case{"wide-page", 20000, false}, Case{"narrow-page", 600, true},
                        Case{"very-narrow-page", 120, true}}) {
    SCOPED_TRACE(c.name);
    SiteMap map;
    FlatMap(map, 3);
    PrintLineList lines;
    AddMapLines(map, lines);
    // PrinterFont is shared by the whole program, so it is set here and the result does not hang
    // on which test ran before.
    PrinterFont = DefaultPrinterFont();
    MapPrintout printout(QString(), lines);
    RecordingSurface surface;
    surface.SetPixelsPerInch(300);
    printout.SetPrintParams(&surface, QSize(c.page_width, 3000));
    printout.PrintPage(1);
    const auto texts = surface.CallsOf(Op::Text);
    ASSERT_GE(texts.size(), 2u);
    const RecordingSurface::Call& legend = texts[0];
    EXPECT_EQ(legend.Text.size(), 64) << "never cut";
    const QFontMetrics legend_metrics(legend.Font);
    const int legend_end = legend.X + legend_metrics.horizontalAdvance(legend.Text);
    // At one pixel the font cannot shrink any further, so only then may the legend run past the
    // edge.
    if (legend.Font.pixelSize() > 1) EXPECT_LE(legend_end, c.page_width);
    // Compares with the font of the map lines: the legend must be smaller on the narrow pages and
    // must not be on the wide one.
    EXPECT_EQ(legend.Font.pixelSize() < printout.Font.pixelSize(), c.smaller);
    // The map lines keep the printer font.
    EXPECT_EQ(texts[1].Font, printout.Font);
  }
}

TEST(MapPrintout, LevelOneStrokesConnectorsAndText) {
  SiteMap map;
  FlatMap(map, 2);  // index.htm with p1 (has a next sibling) and p2 (the last child)
  Job job(map, 990);
  job.printout.PrintPage(1);
  struct Line {
    int x, y, x2, y2;
    // Lets whole vectors of strokes be compared, which checks their order as well.
    bool operator==(const Line& o) const {
      return x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2;
    }
  };
  std::vector<Line> lines;
  for (const auto& c : job.surface.CallsOf(Op::Line)) lines.push_back({c.X, c.Y, c.X2, c.Y2});
  // p1 on row 3 (y 54, middle 63), p2 on row 4 (y 72, middle 81); the root has none.
  const std::vector<Line> expected = {
      {40, 54, 40, 72},
      {40, 63, 80, 63},  // full stroke, connector
      {40, 72, 40, 81},
      {40, 81, 80, 81},  // half stroke of the last child, connector
  };
  EXPECT_EQ(lines, expected);
  const auto texts = job.surface.CallsOf(Op::Text);
  ASSERT_EQ(texts.size(), 4u);
  // A name starts one pixel right of its connector's end, at 40 * (level + 1) + 1, which is 41 for
  // the root and 81 for level 1.
  EXPECT_EQ(std::make_pair(texts[1].X, texts[1].Y), std::make_pair(41, 36));
  EXPECT_EQ(std::make_pair(texts[2].X, texts[2].Y), std::make_pair(81, 54));
  EXPECT_EQ(std::make_pair(texts[3].X, texts[3].Y), std::make_pair(81, 72));
}

TEST(MapPrintout, OuterLevelsGetFullStrokesUnderALastChild) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  LinkNode& a = map.AddLink(Address("a"));  // the root's only, so last, child
  // Moving the cursor makes the next link a child of a; otherwise it would become a's sibling.
  map.Cursor = &a;
  map.AddLink(Address("b"));  // a's last child, level 2
  Job job(map, 990);
  job.printout.PrintPage(1);
  const auto lines = job.surface.CallsOf(Op::Line);
  // b on row 4: y 72, middle 81.
  ASSERT_EQ(lines.size(), 5u);
  // Strokes 0 and 1 belong to a's own row. On b's row the level 1 stroke runs the full height, 72
  // to 90, although a is a last child; only b's own level gets the half stroke, ending at 81.
  EXPECT_EQ(std::vector<int>({lines[2].X, lines[2].Y, lines[2].X2, lines[2].Y2}),
            std::vector<int>({40, 72, 40, 90}));
  EXPECT_EQ(std::vector<int>({lines[3].X, lines[3].Y, lines[3].X2, lines[3].Y2}),
            std::vector<int>({80, 72, 80, 81}));
  EXPECT_EQ(std::vector<int>({lines[4].X, lines[4].Y, lines[4].X2, lines[4].Y2}),
            std::vector<int>({80, 81, 120, 81}));
  EXPECT_EQ(job.surface.CallsOf(Op::Text).back().X, 121);
}

TEST(MapPrintout, NoStrokesRightOfThePaper) {
  // 700 pixels wide: strokes at 40 to 680 show, the 18th level's at 720 would not.
  SiteMap map;
  BuildMap(map, Chain(30));
  Job job(map, 990);
  job.printout.PrintPage(1);
  int widest_stroke = 0, widest_connector = 0;
  std::size_t strokes = 0;
  for (const auto& c : job.surface.CallsOf(Op::Line)) {
    // A stroke is vertical, so its two x values are equal, which tells it from a connector. The
    // reference picks the maximum to update.
    int& widest = c.X == c.X2 ? widest_stroke : widest_connector;
    widest = std::max({widest, c.X, c.X2});
    ++strokes;
  }
  EXPECT_EQ(widest_stroke, 680);
  EXPECT_EQ(widest_connector, 720);  // level 17's, which starts on the paper
  // Line L draws min(L, 17) strokes and, up to level 17, a connector.
  std::size_t expected = 0;
  // Level 5 gives 5 strokes and a connector, and level 20 gives 17 strokes and none. In all,
  // levels 1 to 17 add 170 lines and levels 18 to 30 add 221, making 391.
  for (int level = 1; level <= 30; ++level) expected += std::min(level, 17) + (level <= 17 ? 1 : 0);
  EXPECT_EQ(strokes, expected);
  // Every line's text is still drawn, at its own level.
  EXPECT_EQ(job.surface.CallsOf(Op::Text).back().X, 40 * 30 + 41);
}

TEST(MapPrintout, KindMarks) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  map.AddLink(Address("plain.htm"));
  // AddLink returns the stored node, so its flags can be set in place. This has to happen before
  // Job copies the map into its line list.
  map.AddLink(Address("gone.htm")).Exists = false;
  map.AddLink(Address("index.htm")).Circular = true;
  // Needs no flag: a host other than SiteHost is enough to have the full address printed in
  // quotes.
  map.AddLink(Address("x/y.htm", "other.host"));
  Job job(map, 990);
  const auto texts = job.Texts(1);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[1].second, "index.htm");
  EXPECT_EQ(texts[2].second, "plain.htm");
  EXPECT_EQ(texts[3].second, "#gone.htm#");
  EXPECT_EQ(texts[4].second, "(index.htm)");
  EXPECT_EQ(texts[5].second, "\"http://other.host/x/y.htm\"");
}

TEST(MapPrintout, LongNamesAreCutAt255BeforeTheMarks) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  map.AddLink(Address(std::string(250, 'a'), "far.away"));
  Job job(map, 990);
  const QString text = job.Texts(1)[2].second;
  EXPECT_EQ(text.size(), 257);
  EXPECT_TRUE(text.startsWith("\"http://far.away/aaa"));
  EXPECT_TRUE(text.endsWith("aaa\""));
}

TEST(MapPrintout, PageTwoOfThreeHoldsItsOwnLines) {
  SiteMap map;
  FlatMap(map, 140);
  Job job(map, 990);
  const auto texts = job.Texts(2);
  // The page has its 53 map lines and the legend. The map has 141 lines, so a third page follows
  // and this one is full.
  ASSERT_EQ(texts.size(), 54u);
  EXPECT_EQ(texts[1].second, "p53");
  EXPECT_EQ(texts.back().second, "p105");
  EXPECT_EQ(job.printout.FirstIndex, 53);
  EXPECT_EQ(job.printout.LastIndex, 105);
}

TEST(MapPrintout, FontTooTallStillPrintsOneLinePerPage) {
  struct Case {
    const char* name;
    int page_height;
    int line_height;
    bool legend;
    int first_y;
  };
  // A page of 40 pixels has two 18 pixel rows: the blank row is given up and the one map line
  // follows the legend at y = 18. With one row or none the legend goes too and the line is drawn
  // at y = 0.
  for (const Case& c : {Case{"two-rows", 40, 18, true, 18}, Case{"one-row", 20, 18, false, 0},
                        Case{"taller-than-page", 10, 18, false, 0}}) {
    SCOPED_TRACE(c.name);
    SiteMap map;
    FlatMap(map, 3);
    Job job(map, c.page_height, c.line_height);
    EXPECT_EQ(job.printout.LinesPerPage, 1);
    int min_page = 0, max_page = 0;
    job.printout.GetDialogInfo(min_page, max_page);
    EXPECT_EQ(max_page, 4);
    int pages = 0;
    // The limit of 100 keeps the loop from running on for ever should HasPage never say no; the
    // count below would then fail.
    for (int page = 1; page <= 100; ++page) {
      const auto texts = job.Texts(page);
      ++pages;
      ASSERT_EQ(texts.size(), c.legend ? 2u : 1u);
      EXPECT_EQ(texts.back().first, c.first_y);
      if (!job.printout.HasPage(page + 1)) break;
    }
    EXPECT_EQ(pages, 4);
  }
}

TEST(MapPrintout, StrokesFontAndMarginsScaleFromTheScreenToThePrinter) {
  // The expected values are worked out from the real screen resolution, so the test holds on any
  // display.
  const int screen = ScreenPixelsPerInch();
  struct Case {
    const char* name;
    int printer;  // pixels per inch of the job's surface
  };
  for (const Case& c : {Case{"printer-of-the-screens-resolution", screen},
                        Case{"300-dpi-printer", 300}, Case{"600-dpi-printer", 600}}) {
    SCOPED_TRACE(c.name);
    PrinterFont = DefaultPrinterFont();
    SiteMap map;
    FlatMap(map, 2);  // index.htm with p1 and p2, both at level 1
    PrintLineList lines;
    AddMapLines(map, lines);
    RecordingSurface surface;
    // Fixed metrics keep the rows the same at every resolution, so only the widths, margins and
    // font are put to the test.
    surface.SetFixedMetrics(18, 12);
    surface.SetPixelsPerInch(c.printer);
    MapPrintout printout(QString(), lines);
    printout.SetPrintParams(&surface, QSize(2500, 3300));
    const double scale = static_cast<double>(c.printer) / screen;
    // On a screen of 96 pixels an inch a 300 pixel printer gives a scale of 3.125, so a level is
    // 125 wide and the font 56 high.
    const int level = static_cast<int>(std::lround(40 * scale));
    EXPECT_EQ(printout.LevelWidth, level);
    // The font the page is printed in: the default's 18 by 12 screen pixels, scaled.
    EXPECT_EQ(ScaledLogFont(PrinterFont, screen, c.printer).Height,
              static_cast<int>(std::lround(18 * scale)));
    EXPECT_EQ(printout.Font, ToQFont(ScaledLogFont(PrinterFont, screen, c.printer)));
    printout.PrintPage(1);
    const auto strokes = surface.CallsOf(Op::Line);
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_EQ(strokes[0].X, level) << "the first level's stroke";
    EXPECT_EQ(strokes[1].X2, 2 * level) << "its connector, a level long";
    const auto texts = surface.CallsOf(Op::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].X, static_cast<int>(std::lround(10 * scale))) << "the legend's margin";
    // This is p1, after the legend and the root. The one pixel gap before a name scales too but
    // never falls below 1: at a scale of 3.125 it is 3, and the name starts at 253.
    EXPECT_EQ(texts[2].X, 2 * level + std::max(1, static_cast<int>(std::lround(scale))));
  }
}

TEST(ScaledLogFont, ScalesHeightAndWidthOnlyAndKeepsSignAndDefault) {
  struct Case {
    const char* name;
    int height, width, from, to;
    int scaled_height, scaled_width;
  };
  // 18 * 300 / 96 = 56.25 becomes 56, 37.5 is rounded up to 38, and -46.875 becomes -47. Going
  // from 300 to 96, a size of 1 would round to 0, which means the default size, so it is held at
  // 1.
  const Case cases[] = {
      {"cell-height-96-to-300", 18, 12, 96, 300, 56, 38},
      {"character-height-keeps-its-sign", -15, 0, 96, 300, -47, 0},
      {"default-size-stays-default", 0, 0, 96, 300, 0, 0},
      {"smaller-device-never-zero", 1, 1, 300, 96, 1, 1},
      {"same-resolution", 18, 12, 96, 96, 18, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogFont font = DefaultPrinterFont();
    font.Height = c.height;
    font.Width = c.width;
    font.Weight = 700;
    const LogFont scaled = ScaledLogFont(font, c.from, c.to);
    EXPECT_EQ(scaled.Height, c.scaled_height);
    EXPECT_EQ(scaled.Width, c.scaled_width);
    // With the two scaled fields put back, a single comparison covers all the others.
    LogFont rest = scaled;
    rest.Height = font.Height;
    rest.Width = font.Width;
    EXPECT_EQ(rest, font) << "every other field as it was";
  }
}

TEST(PrintLineList, OneLinePerNodeInWalkOrder) {
  SiteMap map;
  map.SiteHost = "site";
  map.AddLink(Address("index.htm"));
  LinkNode& a = map.AddLink(Address("a"));
  map.AddLink(Address("c"));
  // The child b is added after c but must be listed before it, so the test tells the order of the
  // walk from the order of adding.
  map.Cursor = &a;
  map.AddLink(Address("b"));
  map.Cursor = map.Root;
  PrintLineList lines;
  AddMapLines(map, lines);
  ASSERT_EQ(lines.Count(), 4);
  const std::vector<std::tuple<int, std::string, bool>> expected = {
      {0, "index.htm", true}, {1, "a", false}, {2, "b", true}, {1, "c", true}};
  for (int i = 0; i < lines.Count(); ++i) {
    EXPECT_EQ(std::make_tuple(lines.At(i).Level, std::string(lines.At(i).Text), lines.At(i).IsLast),
              expected[static_cast<size_t>(i)]);
  }
  // A line points at the very node in the map and not at a copy, so the map must outlive any use
  // of Link.
  EXPECT_EQ(lines.At(2).Link, a.FirstChild);
  // AddMapLines has to leave the map's cursor and depth where it found them.
  EXPECT_EQ(map.Cursor, map.Root);
  EXPECT_EQ(map.Depth, 0);
}

TEST(PrintLineList, GrowsByTenAndFreesItsLines) {
  // Counts lines alive anywhere in the program, so the checks compare against this starting value
  // and not against zero.
  const auto before = PrintLine::LiveCount();
  {
    PrintLineList lines;
    EXPECT_EQ(lines.Limit(), 100);
    for (int i = 0; i < 100; ++i) lines.Add(std::make_unique<PrintLine>(0, Str255("x"), nullptr));
    EXPECT_EQ(lines.Limit(), 100);
    // The list starts with room for 100, so the 101st line is the first to make it grow, by 10.
    lines.Add(std::make_unique<PrintLine>(0, Str255("x"), nullptr));
    EXPECT_EQ(lines.Limit(), 110);
    EXPECT_EQ(PrintLine::LiveCount(), before + 101);
  }
  // The list owns its lines, so leaving the block above must have destroyed all 101.
  EXPECT_EQ(PrintLine::LiveCount(), before);
}

}  // namespace
}  // namespace veltrane
