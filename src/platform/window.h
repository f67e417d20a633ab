#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "platform/input_hand_back.h"

class QPushButton;
class QRect;
class QWidget;

namespace veltrane {

class MdiClient;

// Error codes of the window-making operation (see Application::MakeWindow).
enum WindowError : int {
  kWindowOk = 0,
  kErrorInvalidWindow = -1,    // the window could not be created
  kErrorMissingResource = -2,  // a resource the window needs is not in the program
};

// A window object: the part of every window of the program that keeps the list
// of its child window objects, its parent, the handlers of menu commands and of
// child controls, and the window's creation and closing. A concrete window
// derives from a Qt widget first and from Window second (see PlainWindow,
// MdiFrame), so the widget is still alive while ~Window runs.
//
// Ownership: a window is in its parent's child list from construction to
// destruction; destroying a window destroys every child window object still in
// its list. The Qt widget parent is separate: popups and MDI children have none
// (an MDI child lives in the MDI client's sub-window), plain child windows have
// their parent window's widget.
class Window {
 public:
  // `self` is the widget that is this window (constructed before Window).
  Window(QWidget* self, Window* parent);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The widget that is this window.
  QWidget* Widget() const { return widget_; }

  Window* ParentWindow() const { return parent_; }
  // The child window objects, in order of construction; never the MDI client.
  const std::vector<Window*>& ChildWindows() const { return children_; }
  // The number of child window objects in the list at this moment.
  int ChildWindowCount() const { return static_cast<int>(children_.size()); }

  // MDI children are created inside the MDI client of their parent frame. Every
  // window whose parent is an MDI frame starts marked as one; a popup owned by
  // the frame clears the mark before it is created.
  bool IsMdiChild() const { return mdi_child_; }
  void SetMdiChild(bool mdi_child) { mdi_child_ = mdi_child; }

  // Whether windows made with this one as their parent start marked as MDI
  // children; an MDI frame says yes, every other window no.
  virtual bool TakesMdiChildren() const { return false; }
  // The MDI client in which this window's MDI children are created; null for a
  // window that takes none, or a frame that has no client yet.
  virtual MdiClient* MdiChildClient() const { return nullptr; }

  // Nonzero when construction failed (a WindowError); MakeWindow then reports
  // it instead of creating the window.
  int Status() const { return status_; }

  // Makes the window exist on screen: places it (popup, MDI child or child),
  // runs SetupWindow and shows it. Returns kWindowOk or a WindowError. Called by
  // Application::MakeWindow, which reports a failure.
  virtual int Create();

  // Whether Create has run successfully.
  bool IsCreated() const { return created_; }

  // Called by Create first, before the widget is placed: the window's class
  // settings (icon, cursor, background).
  virtual void SetupWindowClass() {}
  // Called by Create once the widget is placed and before it is shown.
  virtual void SetupWindow() {}

  // Shows the window maximised. Where no window manager maximises it (a bare X
  // server), the window is given the screen's available area itself.
  void ShowMaximized();

  // Raises every popup this window owns (and theirs) above it; used after the
  // window itself was shown or raised, so owned popups stay on top even where
  // no window manager keeps them there.
  void RaiseOwnedPopups();

  // What tells this window from another of the same title, as the Window menu
  // shows it beside a title that two windows have; empty (the default) for none.
  virtual QString TitleDetail() const { return QString(); }

  // Whether the window may close now; the default asks every child window.
  virtual bool CanClose();
  // Asks CanClose and, if the window agrees, destroys it on the next turn of the
  // event loop (so it may be called from a handler of one of its own controls).
  // Refused while a print job holds the window open, it is asked again once the
  // job is over (and so for every close of a window or of the frame).
  void CloseWindow();

  // Enables or disables input to the window; for an MDI child its sub-window
  // frame too.
  void EnableWindow(bool enable);

  // Menu commands: a handler for `id`, replacing any earlier one.
  void OnCommand(int id, std::function<void()> handler);
  // Runs this window's handler of `id`; false when it has none.
  virtual bool HandleCommand(int id);

  // A push button made in code: child control `id` of this window at `place` (in
  // the window's client coordinates), the default button when `is_default`.
  // Clicking it runs the handler given by OnControl for that id.
  QPushButton* AddPushButton(int id, const QString& text, const QRect& place, bool is_default);
  // A handler for notifications (clicks) of child control `id`.
  void OnControl(int id, std::function<void()> handler);
  // The child control with `id`, or null.
  QWidget* Control(int id) const;
  // Runs the handler of control `id`; false when it has none.
  bool HandleControl(int id);

 protected:
  void SetStatus(int status) { status_ = status; }
  // Registers `control` as child control `id` (for controls not made by AddPushButton).
  void BindControl(int id, QWidget* control);

 private:
  friend class MdiClient;
  void AddChild(Window* child);
  void RemoveChild(Window* child);
  void PlacePopup();
  void HandInputToOwner();

  QWidget* widget_;
  Window* parent_;
  std::vector<Window*> children_;
  bool mdi_child_ = false;
  int status_ = kWindowOk;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void()>> control_handlers_;
  std::map<int, QWidget*> controls_;
  QWidget* sub_window_ = nullptr;  // the MDI client's sub-window that holds an MDI child
  bool created_ = false;
  // Where the input was when this window was constructed; a popup or dialog
  // gives it back there when it goes.
  InputHandBack input_before_;
};

// The window object that `widget` belongs to: the widget itself or its nearest
// ancestor that is a Window; null when there is none.
Window* WindowOf(QWidget* widget);

}  // namespace veltrane
