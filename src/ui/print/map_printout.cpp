/*
 * Lays out a map for the printer and draws it one page at a time. SetPrintParams derives the
 * scale, fonts, line height and lines per page from the surface and paper. PageCount and PrintPage
 * then divide the line list by those values, so the layout step belongs before both. PrintPage
 * records the range it drew in FirstIndex and LastIndex, and HasPage compares LastIndex with the
 * end of the list.
 */
#include "ui/print/map_printout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "mapfile/map_legend.h"
#include "model/kind_marks.h"
#include "platform/log_font.h"
#include "platform/screen_resolution.h"
#include "ui/print/printer_font.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

// In screen pixels; the layout step scales them to the printer's.
constexpr int kScreenLevelWidth = 40;
constexpr int kScreenTextGap = 1;
constexpr int kScreenLegendX = 10;

// Never returns less than 1, so a scaled level width can be divided by. From 96 to 600 pixels per
// inch the scale is 6.25, and 40 screen pixels become 250.
int Scaled(int screen_pixels, double scale) {
  return std::max(1, static_cast<int>(std::lround(screen_pixels * scale)));
}

std::int64_t live_printouts = 0;

QString LegendText() {
  return QString::fromLatin1(kMapLegend.data(), static_cast<int>(kMapLegend.size()));
}

}  // namespace

MapPrintout::MapPrintout(const QString& title, const PrintLineList& lines)
    : Printout(title), Lines(lines), FontRecord(PrinterFont), Font(ToQFont(FontRecord)) {
  ++live_printouts;
}

MapPrintout::~MapPrintout() { --live_printouts; }

std::int64_t MapPrintout::LiveCount() { return live_printouts; }

void MapPrintout::SetPrintParams(DrawingSurface* surface, QSize page_size) {
  Printout::SetPrintParams(surface, page_size);
  const int screen = ScreenPixelsPerInch();
  const int printer = surface->PixelsPerInch();
  Scale = static_cast<double>(printer) / screen;
  LevelWidth = Scaled(kScreenLevelWidth, Scale);
  // Scaled from FontRecord, not from the current Font, so that running the layout again does not
  // scale twice.
  Font = ToQFont(ScaledLogFont(FontRecord, screen, printer));
  surface->SelectFont(Font);
  Metrics = surface->GetTextMetrics();
  LineHeight = std::max(Metrics.Height, 1);
  // Needs Scale and LineHeight set above, and leaves Font selected.
  FitLegend(*surface, page_size.width());
  // A page 6000 high with lines of 100 has 60 rows: 58 map lines, starting at row 2. With two
  // rows, one line prints at row 1; with one or none, it prints at row 0.
  const int rows = page_size.height() / LineHeight;
  LinesPerPage = std::max(rows - 2, 1);
  FirstRow = std::clamp(rows - 1, 0, 2);
}

void MapPrintout::FitLegend(DrawingSurface& surface, int page_width) {
  // A font's width does not follow its size exactly: each try measures anew, a
  // pixel smaller at least, until the legend fits or the font is one pixel high.
  LegendFont = Font;
  const QString legend = LegendText();
  const int room = page_width - Scaled(kScreenLegendX, Scale);
  // A font given in points (a height of 0) starts from its line's height.
  const int given = LegendFont.pixelSize() > 0 ? LegendFont.pixelSize() : LineHeight;
  for (int pixels = given; pixels > 1;) {
    surface.SelectFont(LegendFont);
    const int width = surface.GetTextExtent(legend).width();
    if (width <= room) break;
    // Shrinks in proportion: 20 pixels giving a width of 1200 in a room of 900 are tried next at
    // 15. The product is 64-bit so that it cannot overflow, and width exceeds a positive room
    // here, so it is not zero.
    const int fitting =
        room > 0 ? static_cast<int>(static_cast<std::int64_t>(pixels) * room / width) : 1;
    // The upper bound of pixels - 1 makes each try smaller, which ends the loop even if the width
    // hardly changes.
    pixels = std::clamp(fitting, 1, pixels - 1);
    LegendFont.setPixelSize(pixels);
  }
  surface.SelectFont(Font);
}

int MapPrintout::PageCount() const {
  if (LinesPerPage <= 0) return 1;
  const int count = Lines.Count();
  // Rounds up: 117 lines at 58 a page need 3 pages.
  const int pages = count / LinesPerPage + (count % LinesPerPage != 0 ? 1 : 0);
  return std::max(pages, 1);
}

bool MapPrintout::GetDialogInfo(int& min_page, int& max_page) {
  min_page = 1;
  max_page = PageCount();
  return true;
}

bool MapPrintout::HasPage(int) { return LastIndex < Lines.Count() - 1; }

QString MapPrintout::MarkedText(const PrintLine& line) {
  const QString text = NameText(line.Text);
  if (line.Link == nullptr) return text;
  const KindMarks marks = MarksOf(KindOf(*line.Link));
  return QLatin1String(marks.Before.data(), static_cast<qsizetype>(marks.Before.size())) + text +
         QLatin1String(marks.After.data(), static_cast<qsizetype>(marks.After.size()));
}

void MapPrintout::PrintPage(int page) {
  DrawingSurface& surface = *Surface();
  surface.SelectFont(Font);
  const int per_page = std::max(LinesPerPage, 1);
  FirstIndex = per_page * (page - 1);
  LastIndex = std::min(per_page * page - 1, Lines.Count() - 1);
  const int level_width = LevelWidth;
  const int text_gap = Scaled(kScreenTextGap, Scale);
  if (FirstRow > 0) {
    surface.SelectFont(LegendFont);
    surface.TextOut(Scaled(kScreenLegendX, Scale), 0, LegendText());
    surface.SelectFont(Font);
  }
  const int paper_levels = PageSize().width() / level_width;
  for (int i = FirstIndex; i <= LastIndex; ++i) {
    const PrintLine& line = Lines.At(i);
    const int level = line.Level;
    const int y = (i - FirstIndex + FirstRow) * LineHeight;
    const int middle = y + LineHeight / 2;
    // The first line of the list has no strokes leading to it.
    if (i != 0) {
      // Strokes right of the paper's edge would not show; a line thousands of
      // levels deep would otherwise cost thousands of them.
      const int last_stroke = std::min(level, paper_levels);
      for (int j = 1; j <= last_stroke; ++j) {
        surface.MoveTo(level_width * j, y);
        // Only the stroke at the line's own level can stop halfway, which forms the corner of a
        // last child.
        surface.LineTo(level_width * j, line.IsLast && j == level ? middle : y + LineHeight);
      }
      if (level <= paper_levels) {
        surface.MoveTo(level_width * level, middle);
        surface.LineTo(level_width * level + level_width, middle);
      }
    }
    // Computed in 64 bits because a very deep level could overflow an int; the result is capped
    // when drawn.
    const std::int64_t text_x =
        static_cast<std::int64_t>(level_width) * level + level_width + text_gap;
    surface.TextOut(static_cast<int>(std::min<std::int64_t>(text_x, INT_MAX)), y, MarkedText(line));
  }
}

}  // namespace veltrane
