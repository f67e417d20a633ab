#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

#include "platform/drawing_surface.h"
#include "platform/log_font.h"
#include "platform/printout.h"
#include "ui/print/print_line_list.h"

namespace veltrane {

// A printed map: on every page the legend, an empty row and then the map lines,
// each with the tree drawn as strokes 40 pixels per level and the link's name
// with the marks of its kind. Prints in the printer font taken from PrinterFont
// at construction, whose sizes are screen pixels: the layout step scales the
// font, the 40-pixel levels and the margins from the screen's resolution to the
// printer's, so a font prints at the size it has on screen and the tree keeps
// its proportions. A font too tall for three rows still prints one map line per
// page: with two rows the empty row goes, with one row or less the legend goes
// too. The legend is drawn in the printer font, or smaller where it would not
// fit the page's printable width in it.
class MapPrintout : public Printout {
 public:
  // Does not own `lines`, which must outlive the printout.
  MapPrintout(const QString& title, const PrintLineList& lines);
  ~MapPrintout() override;

  void SetPrintParams(DrawingSurface* surface, QSize page_size) override;
  // Offers pages 1 to PageCount() and asks for the dialog.
  bool GetDialogInfo(int& min_page, int& max_page) override;
  // True while the page last drawn did not hold the last line; `page` is not consulted.
  bool HasPage(int page) override;
  void PrintPage(int page) override;

  // Pages the lines need; at least one, a page with the legend alone for no lines.
  int PageCount() const;

  // The text printed for `line`: its name between the marks of its link's kind
  // ("#" missing, a double quote offsite, parentheses circular).
  static QString MarkedText(const PrintLine& line);

  // Printer pixels per screen pixel, from the layout step on (1 before it).
  double Scale = 1.0;
  // Printer pixels per level of the tree: 40 screen pixels, scaled.
  std::int32_t LevelWidth = 40;
  std::int32_t LineHeight = 0;
  std::int32_t LinesPerPage = 0;
  std::int32_t FirstIndex = 0;
  std::int32_t LastIndex = 0;
  // The row (counted from 0) of a page's first map line: 2, or less for a tall font.
  std::int32_t FirstRow = 2;
  const PrintLineList& Lines;
  // PrinterFont as it was at construction, in screen pixels.
  const LogFont FontRecord;
  // The font on the printer, made by the layout step.
  QFont Font;
  // The font the legend is drawn in: Font, or Font made smaller until the legend
  // fits the page's width from its left margin; set by the layout step.
  QFont LegendFont;
  TextMetrics Metrics;

  // Printouts alive in this process; each owns its font.
  static std::int64_t LiveCount();

 private:
  void FitLegend(DrawingSurface& surface, int page_width);
};

}  // namespace veltrane
