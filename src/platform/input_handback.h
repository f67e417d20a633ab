#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

class QWidget;

namespace veltrane {

// Gives the input back when a window of the program that had it is hidden (a
// message box, a dialog, a popup): to the modal window that is still up, else to
// the window that owns the hidden one, else to the main window, as a window
// manager would. Without one (a bare X server) the input would go nowhere and
// the keyboard would be dead until the user clicks a window. Menus and tool tips
// never have the input and are left alone.
class InputHandback : public QObject {
  Q_OBJECT
 public:
  // Watches every window of the program; `main_window` gives the main window's
  // widget, asked only when a window that had the input is hidden.
  explicit InputHandback(std::function<QWidget*()> main_window);
  ~InputHandback() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HadTheInput(const QWidget* window) const;
  void HandBack(QWidget* hidden);

  std::function<QWidget*()> main_window_;
  QPointer<QWindow> last_focus_;  // the last window that had the input
  unsigned windows_shown_ = 0;    // input-taking windows shown so far
};

}  // namespace veltrane
