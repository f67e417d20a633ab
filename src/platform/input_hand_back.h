#pragma once

#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace veltrane {

// Where the input was when a window of the program opened over `owner` (may be
// null): the owner's main window and, where that holds MDI children, the child
// that was active. Made before the window opens (before anything is disabled for
// it); HandBack, once the window has closed, gives the input back to that child
// and that main window, as a window manager would give it to the main window.
// Without this the keys would go nowhere after the window, and the toolkit would
// activate some other child: the next command would act on another map.
class InputHandBack {
 public:
  explicit InputHandBack(QWidget* owner);

  // Makes the remembered child the active one again, with the input in it, when
  // it is still open and enabled; then activates the main window unless a window
  // still shown other than `closing` has the input.
  void HandBack(const QWidget* closing = nullptr) const;

 private:
  void ActivateChild() const;

  QPointer<QWidget> top_;
  QPointer<QMdiSubWindow> child_;
};

}  // namespace veltrane
