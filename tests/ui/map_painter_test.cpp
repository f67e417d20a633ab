/*
 * Checks the indexed tree painter by comparing the text calls it records with those of a plain
 * painter that walks the whole tree. Painted ties together a map, the line index built from it and
 * a recording surface; the tests paint an area and compare positions, texts and colours. Line n
 * stands at n times the line height, counted from 1, and each level moves a name five columns to
 * the right of x = 10. Further tests cover the index itself and the way the bytes of a name become
 * shown text. The index reads the tree when it is built, so the map must be filled first.
 */
#include "ui/shared/map_painter.h"

#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <tuple>
#include <vector>

#include "platform/recording_surface.h"
#include "test_maps.h"
#include "ui/shared/map_line_index.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

constexpr int kLine = 12;   // line height of the test metrics
constexpr int kColumn = 8;  // column width of the test metrics
// The pieces are five characters long, the bar being padded with spaces, so one level is 5 * 8 =
// 40 pixels wide in the test metrics.
const QString kBar = QString(QChar(0x2502)) + QString(4, QChar(' '));
const QString kTee = QString(QChar(0x251C)) + QString(4, QChar(0x2500));
const QString kCorner = QString(QChar(0x2514)) + QString(4, QChar(0x2500));

// What the tree looks like when the whole of it is painted the simple way: walk
// every node and draw its bars, its tee or corner and its name. The indexed
// painter must draw, within any area, exactly what this draws there.
void ReferenceWholeTreePaint(SiteMap& map, DrawingSurface& surface, const QFont& font) {
  const QFont previous_font = surface.SelectFont(font);
  surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  const TextMetrics metrics = surface.GetTextMetrics();
  const int across = metrics.AverageCharWidth;
  const int down = metrics.Height;
  map.StartWalk();
  int line = 1;
  do {
    // In a do-while loop, continue jumps to the condition, so the walk still steps on to its end
    // while lines beyond LinkCount are left undrawn.
    if (line > map.LinkCount) continue;
    int x = 10;
    const int y = line * down;
    // Draws one bar for each level above the node's own. At depth 2 that is one bar at x = 10,
    // then the tee or corner at 50 and the name at 90.
    for (int i = 0; i < map.Depth - 1; ++i, x += 5 * across) surface.TextOut(x, y, kBar);
    if (map.Depth > 0) {
      // A tee means that another sibling follows below; the last child gets a corner.
      surface.TextOut(x, y, map.Cursor->Next != nullptr ? kTee : kCorner);
      x += 5 * across;
    }
    const QColor remembered = surface.TextColor();
    // The later tests override the earlier ones, so a node that is both missing and circular is
    // drawn in the circular colour.
    if (!map.Cursor->Exists) surface.SetTextColor(QColor(255, 0, 0));
    if (map.Cursor->Offsite) surface.SetTextColor(QColor(0, 0, 255));
    if (map.Cursor->Circular) surface.SetTextColor(QColor(0, 128, 0));
    surface.TextOut(x, y, NameText(DisplayText(*map.Cursor)));
    ++line;
    // Set back after each name, because the pieces of the next line are drawn in whatever colour
    // is current.
    surface.SetTextColor(remembered);
  } while (map.WalkStep());
  surface.SelectFont(previous_font);
}

using Drawn = std::tuple<int, int, QString, QRgb>;

// The order of the calls is kept, so comparing two such lists checks the drawing sequence as well.
std::vector<Drawn> TextCalls(const RecordingSurface& surface) {
  std::vector<Drawn> out;
  for (const auto& call : surface.CallsOf(RecordingSurface::Op::Text))
    out.emplace_back(call.X, call.Y, call.Text, call.Color.rgb());
  return out;
}

// The text calls of `surface` whose boxes meet `area`.
std::vector<Drawn> TextCallsMeeting(const RecordingSurface& surface, const QRect& area) {
  std::vector<Drawn> out;
  for (const auto& call : surface.CallsOf(RecordingSurface::Op::Text)) {
    // The box is measured with the surface's own metrics, so both surfaces in a comparison need
    // the same ones. A box that only touches the edge of the area shares no pixel with it and does
    // not count.
    const QRect box(QPoint(call.X, call.Y), surface.GetTextExtent(call.Text));
    if (box.intersects(area)) out.emplace_back(call.X, call.Y, call.Text, call.Color.rgb());
  }
  return out;
}

// A recording surface that keeps only the text calls meeting one of `areas`, so
// that the whole-tree paint of a deep tree stays small in memory.
class KeepingSurface : public RecordingSurface {
 public:
  explicit KeepingSurface(std::vector<QRect> areas) : areas_(std::move(areas)) {
    // Must be set before any drawing, since TextOut measures each text to decide whether to keep
    // it.
    SetFixedMetrics(kLine, kColumn);
  }
  void TextOut(int x, int y, const QString& text) override {
    const QRect box(QPoint(x, y), GetTextExtent(text));
    for (const QRect& area : areas_) {
      if (box.intersects(area)) {
        // Returning at the first hit records a text once even when several areas overlap.
        // TextCallsMeeting later picks out the calls for a single area.
        RecordingSurface::TextOut(x, y, text);
        return;
      }
    }
  }

 private:
  std::vector<QRect> areas_;
};

struct Painted {
  SiteMap map;
  std::unique_ptr<MapLineIndex> index;
  RecordingSurface surface;

  explicit Painted(const std::vector<MapLine>& lines, QRect area = QRect(0, 0, 100000, 100000))
      : surface(area) {
    BuildMap(map, lines);
    // Made here and not in the initialiser list, because the index takes its lines from the map
    // and BuildMap has only just filled it.
    index = std::make_unique<MapLineIndex>(map);
    surface.SetFixedMetrics(kLine, kColumn);
  }
  std::vector<Drawn> Paint(const QRect& area) {
    // Drops the calls of the previous paint, so that one object can paint many areas in turn.
    surface.Clear();
    MapPainter painter(map, *index);
    painter.Paint(surface, QFont(), area);
    return TextCalls(surface);
  }
  // Paints `area` of the tree scrolled to `origin`, and gives the calls back in
  // the tree's coordinates.
  std::vector<Drawn> PaintScrolled(const QRect& area, QPoint origin) {
    surface.Clear();
    MapPainter painter(map, *index);
    // The painter gets the area in surface coordinates and the origin apart. With the origin at
    // (24, 1164), a text at (10, 12) in the tree is drawn at (-14, -1152), and the loop below adds
    // the origin back.
    painter.Paint(surface, QFont(), area.translated(-origin), {origin.x(), origin.y()});
    std::vector<Drawn> calls = TextCalls(surface);
    for (auto& [x, y, text, rgb] : calls) x += origin.x(), y += origin.y();
    return calls;
  }
};

TEST(MapPainter, SmallTreeStandsAtItsCoordinates) {
  Painted p(SmallTree());
  const QRgb black = QColor(0, 0, 0).rgb();
  // In the fourth line c.htm has a bar at x = 10 although its parent b.htm is a last child: bars
  // are drawn for all outer levels, whether or not a sibling follows there.
  const std::vector<Drawn> expected = {
      {10, 12, "index.htm", black},                            // line 1
      {10, 24, kTee, black},        {50, 24, "a.htm", black},  // line 2
      {10, 36, kCorner, black},     {50, 36, "b.htm", black},  // line 3
      {10, 48, kBar, black},        {50, 48, kCorner, black}, {90, 48, "c.htm", black},
  };
  EXPECT_EQ(p.Paint(QRect(0, 0, 640, 480)), expected);
  for (const auto& call : p.surface.CallsOf(RecordingSurface::Op::Text))
    EXPECT_EQ(call.Mode, DrawingSurface::BackgroundMode::Transparent);
}

TEST(MapPainter, NamesTakeTheColourOfTheirKindAndPiecesStayBlack) {
  Painted p({{0, "index.htm"},
             {1, "gone.htm", LinkKind::Missing},
             {1, "x/y.htm", LinkKind::Offsite},
             {2, "again.htm", LinkKind::Circular},
             {2, "plain.htm"}});
  // The pieces take the colour that is current when painting starts, so it is fixed as black here.
  p.surface.SetTextColor(QColor(0, 0, 0));
  const auto calls = p.Paint(QRect(0, 0, 640, 480));
  const auto colour_of = [&](const QString& text) {
    for (const auto& [x, y, t, rgb] : calls)
      if (t == text) return QColor(rgb);
    // A name that was never drawn gives an invalid colour, which differs even from black, so its
    // absence fails the check.
    return QColor();
  };
  EXPECT_EQ(colour_of("gone.htm"), QColor(255, 0, 0));
  EXPECT_EQ(colour_of("http://elsewhere/x/y.htm"), QColor(0, 0, 255));
  EXPECT_EQ(colour_of("again.htm"), QColor(0, 128, 0));
  EXPECT_EQ(colour_of("plain.htm"), QColor(0, 0, 0));
  for (const auto& [x, y, text, rgb] : calls) {
    const bool piece = text == kBar || text == kTee || text == kCorner;
    // Reads as "if it is a piece, it is black"; names pass whatever their colour.
    EXPECT_TRUE(!piece || QColor(rgb) == QColor(0, 0, 0)) << "piece at " << x << "," << y;
  }
  EXPECT_EQ(p.surface.TextColor(), QColor(0, 0, 0)) << "the colour is set back after each name";
}

TEST(MapPainter, PiecesAreTheBoxCharactersOfCodePage437) {
  EXPECT_EQ(MapPainter::PieceText(MapPainter::Piece::Bar), kBar);
  EXPECT_EQ(MapPainter::PieceText(MapPainter::Piece::Tee), kTee);
  EXPECT_EQ(MapPainter::PieceText(MapPainter::Piece::Corner), kCorner);
}

TEST(MapPainter, LeavesTheWalkPositionAndTheSurfaceAsTheyWere) {
  Painted p(RandomTree(200, 30, 7));
  // The cursor is put on a node other than the root with a matching depth, so that a painter that
  // walked the map and did not put both back would be caught.
  LinkNode* const first = p.map.Root->FirstChild;
  p.map.Cursor = first;
  p.map.Depth = 1;
  QFont own("DejaVu Sans Mono");
  own.setPixelSize(9);
  p.surface.SelectFont(own);
  // An unusual colour, and above a font of its own, show whether the painter restores what it
  // found or merely sets defaults.
  p.surface.SetTextColor(QColor(1, 2, 3));
  p.Paint(QRect(0, 200, 300, 300));
  EXPECT_EQ(p.map.Cursor, first);
  EXPECT_EQ(p.map.Depth, 1);
  EXPECT_EQ(p.surface.CurrentFont(), own);
  EXPECT_EQ(p.surface.TextColor(), QColor(1, 2, 3));
}

// Any area: the indexed paint draws exactly what the whole-tree paint draws there.
TEST(MapPainter, DrawsWhatTheWholeTreePaintDrawsInTheArea) {
  struct Case {
    const char* name;
    QRect area;
  };
  const Case cases[] = {
      {"first-screen", QRect(0, 0, 640, 480)},
      {"line-zero-only", QRect(0, 0, 640, kLine)},
      {"one-pixel-row-of-line-3", QRect(0, 3 * kLine + 5, 640, 1)},
      {"rows-cut-mid-line", QRect(0, 7 * kLine + 3, 640, 5 * kLine)},
      {"middle", QRect(0, 150 * kLine + 7, 600, 400)},
      {"scrolled-right-mid-piece", QRect(10 + 5 * kColumn * 3 + 11, 40 * kLine, 300, 600)},
      {"scrolled-far-right", QRect(2000, 0, 640, 4000)},
      {"left-of-the-tree", QRect(0, 0, 10, 4000)},
      {"one-pixel-column-at-a-piece-edge", QRect(10 + 5 * kColumn, 0, 1, 4000)},
      {"last-lines", QRect(0, 590 * kLine, 640, 480)},
      {"beyond-the-end", QRect(0, 700 * kLine, 640, 480)},
      {"negative-origin", QRect(-100, -100, 300, 300)},
  };
  Painted p(RandomTree(600, 60, 11));
  std::vector<QRect> areas;
  for (const Case& c : cases) areas.push_back(c.area);
  // The slow reference paints once for all the cases, keeping whatever meets any of their areas;
  // each case then filters out its own share.
  KeepingSurface whole(areas);
  ReferenceWholeTreePaint(p.map, whole, QFont());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(p.Paint(c.area), TextCallsMeeting(whole, c.area));
    // Scrolling must change nothing but the offset, so after translation back the calls have to
    // equal the unscrolled ones.
    EXPECT_EQ(p.PaintScrolled(c.area, QPoint(3 * kColumn, 97 * kLine)),
              TextCallsMeeting(whole, c.area))
        << "scrolled";
  }
}

TEST(MapPainter, AreaOfADeepNodeCostsOnlyWhatShows) {
  Painted p(Chain(8000));
  const int line = 8001;  // the node 8000 levels down
  const QRect area(0, line * kLine - 300, 640, 480);
  // The deepest node has 7999 bars before its corner, which puts the corner at x = 10 + 40 * 7999
  // = 319970 and the name 40 pixels further on.
  const QRect far_right(10 + 5 * kColumn * 7999, line * kLine, 400, kLine);
  KeepingSurface whole({area, far_right});
  ReferenceWholeTreePaint(p.map, whole, QFont());
  const auto drawn = p.Paint(area);
  EXPECT_EQ(drawn, TextCallsMeeting(whole, area));
  const int lines_shown = 480 / kLine + 1;
  const int pieces_per_line = 640 / (5 * kColumn) + 1;
  // The bound is 41 lines times 17 pieces, 697 calls. Drawing every bar of the visible lines would
  // take some 8000 calls a line, so a painter that does not skip what lies outside the area fails
  // here.
  EXPECT_LE(drawn.size(), static_cast<std::size_t>(lines_shown * pieces_per_line));

  EXPECT_EQ(p.Paint(far_right), TextCallsMeeting(whole, far_right))
      << "the corner and name of the deepest node, far to the right";
  EXPECT_EQ(p.Paint(far_right).size(), 2u);
}

TEST(MapPainter, DrawsNoLineBeyondLinkCount) {
  Painted p(SmallTree());
  // Lowered after the index was built with four lines, so the painter has to heed the map's count
  // at painting time. Two lines give three calls: the root's name, a tee and "a.htm".
  p.map.LinkCount = 2;
  const auto calls = p.Paint(QRect(0, 0, 640, 480));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(std::get<2>(calls.back()), "a.htm");
}

TEST(MapPainter, EmptyMapOrEmptyAreaDrawsNothing) {
  SiteMap map;
  MapLineIndex index(map);
  RecordingSurface surface;
  MapPainter painter(map, index);
  painter.Paint(surface, QFont(), QRect(0, 0, 640, 480));
  // Looks at all recorded calls and not just the texts, so an empty map may not leave any other
  // recorded call behind.
  EXPECT_TRUE(surface.Calls().empty());

  Painted p(SmallTree());
  EXPECT_TRUE(p.Paint(QRect(0, 0, 0, 480)).empty());
  EXPECT_TRUE(p.Paint(QRect(0, 0, 640, 0)).empty());
}

TEST(MapPainter, UnitsComeFromTheFontMetrics) {
  Painted p(SmallTree());
  // Replaces the 12 by 8 metrics set by Painted, and must come before Paint, from which the units
  // below result.
  p.surface.SetFixedMetrics(17, 9);
  MapPainter painter(p.map, *p.index);
  painter.Paint(p.surface, QFont(), QRect(0, 0, 640, 480));
  EXPECT_EQ(painter.UnitAcross(), 9);
  EXPECT_EQ(painter.UnitDown(), 17);
  const auto calls = TextCalls(p.surface);
  EXPECT_EQ(calls.back(), Drawn(10 + 2 * 5 * 9, 4 * 17, "c.htm", QColor(0, 0, 0).rgb()));
}

TEST(MapLineIndex, KeepsDepthAndLastChildPerLineAndLeavesTheWalkPositionAlone) {
  SiteMap map;
  BuildMap(map, SmallTree());
  LinkNode* const first = map.Root->FirstChild;
  map.Cursor = first;
  map.Depth = 1;
  const MapLineIndex index(map);
  EXPECT_EQ(map.Cursor, first);
  EXPECT_EQ(map.Depth, 1);
  ASSERT_EQ(index.Count(), 4);
  // The root has no sibling after it and so counts as a last child.
  const std::vector<std::tuple<std::string, int, bool>> expected = {
      {"index.htm", 0, true}, {"a.htm", 1, false}, {"b.htm", 1, true}, {"c.htm", 2, true}};
  for (std::int64_t line = 1; line <= 4; ++line) {
    // Lines of the index count from 1 and the expected list from 0.
    const auto& [path, depth, last] = expected[static_cast<std::size_t>(line - 1)];
    EXPECT_EQ(index.Node(line).Path, path);
    EXPECT_EQ(index.Depth(line), depth);
    EXPECT_EQ(index.IsLast(line), last);
  }
}

TEST(NameText, ReadsUtf8WhereValidElseCodePage437) {
  struct Case {
    const char* name;
    std::string bytes;
    QString shown;
  };
  // One invalid sequence sends the name to code page 437, where every byte becomes one character.
  // C0 AF would be a slash written in two bytes, ED A0 80 a surrogate and F4 90 80 80 a value
  // above U+10FFFF; strict UTF-8 allows none of them.
  const Case cases[] = {
      {"ascii", "index.htm", "index.htm"},
      {"empty", "", ""},
      {"utf8-two-byte", "caf\xC3\xA9.htm", QString::fromUtf8("caf\xC3\xA9.htm")},
      {"utf8-four-byte", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
      {"cp437-lone-high-byte", "caf\x82.htm", QString("caf") + QChar(0x00E9) + ".htm"},
      {"cp437-box-bytes", "\xB3\xC3\xC0\xC4",
       QString(QChar(0x2502)) + QChar(0x251C) + QChar(0x2514) + QChar(0x2500)},
      {"overlong-slash", "\xC0\xAF", QString(QChar(0x2514)) + QChar(0x00BB)},
      {"surrogate", "\xED\xA0\x80", QString(QChar(0x03C6)) + QChar(0x00E1) + QChar(0x00C7)},
      {"cut-off-sequence", "a\xC3", QString("a") + QChar(0x251C)},
      {"above-unicode", "\xF4\x90\x80\x80",
       QString(QChar(0x2320)) + QChar(0x00C9) + QChar(0x00C7) + QChar(0x00C7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameText(c.bytes), c.shown);
  }
}

TEST(MapPainter, ShownNameKeeps255BytesWithoutBreakingACharacter) {
  SiteMap map;
  map.SiteHost = "site";
  LinkAddress address;
  address.Host = "site";
  address.Path = std::string(254, 'a') + "\xC3\xA9";  // 256 bytes, cut to 255 by Str255
  LinkNode& root = map.AddLink(address);
  EXPECT_EQ(MapPainter::ShownName(root), QString(254, 'a') + QChar(0x251C))
      << "the path itself holds a cut byte: its name is not UTF-8";

  address.Host = "elsewhere";
  address.Scheme = "http";
  // 17 + 200 + 2 = 219 bytes come before the last run, so 36 of its 50 letters fit within 255 and
  // the two-byte character stays whole.
  address.Path = std::string(200, 'b') + "\xC3\xA9" + std::string(50, 'c');
  LinkNode& offsite = map.AddLink(address);
  // "http://elsewhere/" is 17 bytes: the cut at 255 falls inside the two-byte character.
  EXPECT_EQ(MapPainter::ShownName(offsite), QString("http://elsewhere/") + QString(200, 'b') +
                                                QChar(0x00E9) + QString(255 - 17 - 202, 'c'));
  address.Path = std::string(237, 'b') + "\xC3\xA9";
  LinkNode& cut = map.AddLink(address);
  // 17 + 237 = 254 bytes leave room for only the first half of the last character, so all of it is
  // dropped. Here the path is valid and only the cut would split it, unlike the first case, where
  // the stored path already ends in a lone byte.
  EXPECT_EQ(MapPainter::ShownName(cut), QString("http://elsewhere/") + QString(237, 'b'));
}

}  // namespace
}  // namespace veltrane
