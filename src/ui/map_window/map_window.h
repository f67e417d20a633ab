#pragma once

#include <QString>
#include <memory>

#include "crawl/page_anchors.h"
#include "model/site_map.h"
#include "platform/bitmap.h"
#include "platform/drawing_surface.h"
#include "platform/plain_window.h"
#include "report/report_context.h"
#include "ui/shared/map_search.h"

namespace veltrane {

class MainFrame;
class MapView;
class Printer;

// The MDI child window of one finished map: the message bar with the counts of
// missing, circular and offsite links over the MESSAGEBAR bitmap, and below it
// the map view. It owns its map and releases it when it closes; closing the last
// child window of the frame grays the commands that need a map. It opens
// maximised. Find, Find Next and Problems are the frame's commands, which look at
// the active map window.
class MapWindow : public PlainWindow {
  Q_OBJECT
 public:
  // The window class map windows are registered under.
  static constexpr const char* kClassName = "MapChildren";
  static constexpr int kBarHeight = 20;

  // Takes over `map`, which must not be null; an MDI child of `frame`, which it
  // tells when it closes.
  MapWindow(MainFrame& frame, const QString& title, int window_number,
            std::unique_ptr<SiteMap> map);
  ~MapWindow() override;

  const char* ClassName() const { return kClassName; }

  // The smallest number from 1 up that no map window among `frame`'s child
  // windows carries.
  static int NextWindowNumber(const Window& frame);

  // Draws the message bar: the bar bitmap 1:1 at the top-left corner (cut to
  // `client`), then the counts in the surface's current colour on a transparent
  // background, all three in one font (see BarCountsFont). A count is its
  // decimal text, in full however long, a few pixels before its caption (see
  // LayOutBar); a bar narrower than the bitmap's captions shows the fields that
  // fit it whole, packed from the left.
  void PaintBar(DrawingSurface& surface, const QRect& client) const;

  // Save Map (command 103): writes this window's map to a file the user names.
  virtual void SaveMap();
  // Print Map (command 105): prints this window's map on its printer.
  virtual void PrintMap();

  // Marks the next line (after the marked one, or from the top when none is
  // marked; going backward, before it or from the bottom) whose shown name holds
  // the search's text. Where none does up to the end of the map (going backward,
  // its start), the search goes on once from the other end (FoundPastTheEnd);
  // NotFound, the mark kept, when no line holds it.
  SearchOutcome Find(const MapSearch& search, SearchDirection direction);
  // Marks the next (or previous) missing link in the same way.
  bool StepToMissingLink(SearchDirection direction);
  // Marks the next (or previous) offsite link whose address turned out broken in
  // the same way; false for a map whose addresses were not checked.
  bool StepToBrokenOffsiteLink(SearchDirection direction);

  // The check's counts of a map whose offsite addresses were checked, "N offsite
  // addresses checked: A ok, R redirected, B broken, U unchecked", as veltrane-map
  // prints them; the tooltip of the message bar. Empty for a map not checked.
  QString OffsiteCountsText() const;

  // Refused while this window's printer prints its map: the job reads the map's
  // nodes and lets messages through, so Close all, Exit and the window's own
  // close must wait for it. Refused too while Save Map or Print Map runs its
  // dialog, which belongs to this window. Refused while a crawl runs.
  bool CanClose() override;

  // The base directory of the map, as New Map was given it: the Window menu
  // shows it beside a title that two map windows have.
  QString TitleDetail() const override;

  // Opens the window maximised in its MDI sub-window and places the view.
  void SetupWindow() override;

  // The size the window takes when it is restored from maximised: the whole bar
  // and some twenty lines of the map below it.
  QSize sizeHint() const override;

  // The number the frame's child creation gave this window; never shown.
  const int WindowNumber;
  const std::unique_ptr<SiteMap> Map;
  // A child window object, destroyed with this window.
  MapView* const View;
  const Bitmap BarBitmap;
  // The printer Print Map prints on, bound at construction and released with the
  // window.
  const std::unique_ptr<veltrane::Printer> Printer;
  // The options of the run that made the map, which a JSON map saved from this
  // window records; the child creation sets them from what New Map ran.
  ReportRunOptions RunOptions;
  // The names that fragments can point at in the pages the crawl read, for the
  // missing anchors of the Problems window; null for a map whose pages were not
  // read as HTML5. The child creation hands them over with the map.
  std::unique_ptr<PageAnchors> Anchors;

 protected:
  // Shows OffsiteCountsText as the tooltip of the message bar.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Marks `line` when it is not 0; returns whether it is.
  bool MarkFound(std::int64_t line);

  // Runs Save Map or Print Map, the window counted as busy meanwhile.
  void RunCommand(void (MapWindow::*command)());

  MainFrame& frame_;
  int commands_running_ = 0;
};

}  // namespace veltrane
