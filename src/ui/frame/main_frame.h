#pragma once

#include <memory>
#include <string>
#include <vector>

#include "crawl/page_anchors.h"
#include "platform/mdi_frame.h"
#include "report/report_context.h"
#include "ui/shared/map_search.h"

namespace veltrane {

class MapWindow;
class SiteMap;

// What a map window is given beside its map.
struct MapWindowExtras {
  // The options of the run that made the map, which a JSON map saved from the
  // window records.
  ReportRunOptions RunOptions;
  // The pages that stand for a directory when a line of the map is opened.
  std::vector<std::string> IndexFiles;
  // The names that fragments can point at in the pages the crawl read, for the
  // missing anchors of the Problems window; null for pages not read as HTML5.
  std::unique_ptr<PageAnchors> Anchors;
};

// The main window: the MDI frame titled "Veltrane" with the menu MENU_1, the
// backdrop client, and the frame's own commands (New Map, Select Printer Font,
// Exit, About, and Find, Find Next, Find Previous and Problems, which look at the
// active map window). Its set-up opens the About window. Destroying it deletes
// the backdrop bitmap and every child window still open, without a question.
class MainFrame : public MdiFrame {
  Q_OBJECT
 public:
  MainFrame(const QString& title, const MenuTemplate& menu);
  ~MainFrame() override;

  // Its set-up opens the New Map dialog (on the event loop's first turn) in place
  // of the About window: the program was started with a site to map.
  bool NewMapAtStart = false;

  // Window-class set-up: the frame's icon MAIN_ICO.
  void SetupWindowClass() override;
  // The MDI frame's set-up (the client window), then the About window, or New Map
  // with NewMapAtStart.
  void SetupWindow() override;

  // Child creation: opens a map window for `map`, which the window owns from
  // then on (released with it, and here when the window cannot be made), with
  // `extras`. Returns whether a window was made; none is for a null map.
  bool CreateChild(std::unique_ptr<SiteMap> map, MapWindowExtras extras = {});
  // A map window of this frame is being destroyed, still in its list: the
  // commands that need a map are grayed when it is the last child window (see
  // command_states::MapWindowClosing), and the find box, with nothing left to
  // search, is hidden.
  void MapWindowClosing();

  // The map window of the client's current sub-window: the active one, or the
  // one that was active when another window took the input; null when no map
  // window is open.
  MapWindow* ActiveMapWindow() const;
  // Searches the active map window as MapWindow::Find does; NotFound when no
  // map window is open.
  SearchOutcome FindInActiveMap(const MapSearch& search, SearchDirection direction);

  // The commands the frame handles; each can be called directly.
  virtual void NewMap();
  void SelectPrinterFont();
  // Closes the frame without a question, its map windows with it.
  void Exit();
  // Constructs an About window owned by the frame and makes it; the frame is
  // disabled until its OK button is pressed.
  void OpenAbout();
  // Find (Ctrl+F): the find box, shown, for the active map window.
  void ShowFindBox();
  // Find Next and Find Previous (F3, Shift+F3): the last search again in the
  // active map window, or the find box when there was none; a search that finds
  // nothing says so in the box, or beeps when the box is not shown. Nothing
  // without a map window.
  void RepeatSearch(SearchDirection direction);
  // Problems...: the Problems window, shown, for the active map window.
  void ShowProblems();

 protected:
  // A close asked for during a crawl cancels the crawl; the frame closes when
  // the New Map command has returned.
  void CloseRequestedWhileBusy() override;

  // Client-window creation: the backdrop client, and PrinterFont's defaults.
  void InitClientWindow();
};

}  // namespace veltrane
