#pragma once

#include <memory>

#include "crawl/page_anchors.h"
#include "platform/mdi_frame.h"

namespace veltrane {

class SiteMap;

// The main window: the MDI frame titled "Veltrane" with the menu MENU_1, the
// backdrop client, and the frame's own commands (New Map, Select Printer Font,
// Exit, About). Its set-up opens the About window. Destroying it deletes the
// backdrop bitmap and every child window still open, without a question.
class MainFrame : public MdiFrame {
  Q_OBJECT
 public:
  MainFrame(const QString& title, const MenuTemplate& menu);
  ~MainFrame() override;

  // The map the last New Map made; not owned: the map window it is handed to
  // owns it. Null before the first New Map.
  SiteMap* CurrentMap = nullptr;
  // The names of the pages the last New Map read as HTML5, which the child
  // creation hands to the map window with CurrentMap; null otherwise.
  std::unique_ptr<PageAnchors> CurrentAnchors;

  // Its set-up opens the New Map dialog (on the event loop's first turn) in place
  // of the About window: the program was started with a site to map.
  bool NewMapAtStart = false;

  // Window-class set-up: the frame's icon MAIN_ICO.
  void SetupWindowClass() override;
  // The MDI frame's set-up (the client window), then the About window, or New Map
  // with NewMapAtStart.
  void SetupWindow() override;

  // Child creation: opens a map window for CurrentMap. Returns whether a window
  // was made; this frame alone makes none.
  virtual bool CreateChild();

  // The commands the frame handles; each can be called directly.
  virtual void NewMap();
  void SelectPrinterFont();
  // Closes the frame without a question, its map windows with it.
  void Exit();
  // Constructs an About window owned by the frame and makes it; the frame is
  // disabled until its OK button is pressed.
  void OpenAbout();

 protected:
  // A close asked for during a crawl cancels the crawl; the frame closes when
  // the New Map command has returned.
  void CloseRequestedWhileBusy() override;

  // Client-window creation: the backdrop client, and PrinterFont's defaults.
  void InitClientWindow();
};

}  // namespace veltrane
