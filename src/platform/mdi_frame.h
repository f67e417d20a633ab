#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/command_menu.h"
#include "platform/menu_template.h"
#include "platform/window.h"

namespace veltrane {

class MdiClient;

// The main window of an MDI program: a main window with a menu bar built from a
// menu template and an MDI client as its central widget. Menu commands are routed
// from the window that has the focus up through its parents to the frame; the
// frame itself handles the Window commands (tile, cascade, arrange icons, close
// all). The child-menu position names the popup to which the list of open MDI
// children is appended each time it opens.
//
// A frame made with an empty menu template (its menu resource was not found)
// has Status kErrorMissingResource, so making it reports the error.
//
// The MDI client is not a child window object: the frame holds it apart and it
// is freed last, after every child window object still in the list.
class MdiFrame : public QMainWindow, public Window {
  Q_OBJECT
 public:
  MdiFrame(const QString& title, const MenuTemplate& menu);
  ~MdiFrame() override;

  // The MDI client; null until SetClientWindow (or SetupWindow makes a plain one).
  MdiClient* ClientWindow() const { return client_; }
  bool TakesMdiChildren() const override { return true; }
  MdiClient* MdiChildClient() const override { return client_; }
  // Makes `client` the MDI client (taking ownership); call once, before Create.
  void SetClientWindow(MdiClient* client);

  // Popup index (from 0) of the menu bar that lists the open MDI children.
  void SetChildMenuPos(int position) { child_menu_pos_ = position; }
  int ChildMenuPos() const { return child_menu_pos_; }

  CommandMenu& Menu() { return *menu_; }
  // Sets the state of menu command `id`; unknown ids are ignored.
  void EnableMenuItem(int id, MenuState state);
  MenuState MenuItemState(int id) const;

  // Delivers menu command `id`: to the window object with the keyboard focus (or
  // the active MDI child when the focus is on the frame itself), then to each
  // parent up to the frame. Returns false when nobody handled it. A close of the
  // frame asked for while a command runs (from a message pump inside it) is
  // carried out when the command has returned.
  bool RouteCommand(int id);

  // The MDI child window objects, in the order the MDI client keeps them.
  std::vector<Window*> MdiChildren() const;
  // The active MDI child's window object, or null.
  Window* ActiveMdiChild() const;

  // The Window commands. Tile places the children side by side in columns;
  // Cascade stacks them, one caption apart, all of one size that lets the stack
  // fill the client area.
  void TileChildren();
  void CascadeChildren();
  void ArrangeIcons();
  // Asks every MDI child whether it may close; only if all agree, destroys them
  // all. Returns whether they were closed. Refused during a print job, it is
  // made again once the job is over.
  bool CloseChildren();

  // Creates the plain MDI client if none was set, then the menu's window list.
  void SetupWindow() override;
  bool HandleCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // When the frame is activated or comes back from minimised while a modal
  // dialog, or a popup or dialog of the frame's own, is minimised, that window
  // comes back in front of it: the frame takes no input while such a window is
  // open, so the program would be out of reach.
  void changeEvent(QEvent* event) override;
  // Watches the windows the frame waits for: one minimised while the frame
  // stays on screen is brought back (see changeEvent).
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Called when the frame is asked to close while a command runs; the close
  // follows once the command returns. A frame can ask the command to finish.
  virtual void CloseRequestedWhileBusy() {}

 private:
  // How long a minimised window the frame waits for is left minimised before it
  // is brought back, for the window manager to minimise the frame too.
  static constexpr int kMinimisedWaitMs = 250;

  // The windows the frame takes no input without: a modal dialog, and its own
  // popups and dialogs.
  std::vector<QWidget*> WaitedFor() const;
  // Restores, shows and activates each of them that is minimised.
  void BringBackWaitedFor();
  void RebuildWindowMenu();
  void AddMdiKeys();

  MdiClient* client_ = nullptr;
  std::unique_ptr<CommandMenu> menu_;
  int child_menu_pos_ = -1;
  int command_depth_ = 0;
  bool close_pending_ = false;
};

}  // namespace veltrane
