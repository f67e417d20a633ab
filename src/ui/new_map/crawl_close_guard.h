#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace veltrane {

// Keeps the main window alive while a crawl runs. For its lifetime a close
// request to `main_window` (its close box, Alt+F4, the system menu) or a quit
// request to the application is refused; instead the crawl is cancelled
// (CancelRequested) and the request remembered. Once the crawl is over, the
// command asks CloseRequested and, when it holds, calls CloseMainWindowLater,
// so the program then ends the ordinary way.
class CrawlCloseGuard : public QObject {
  Q_OBJECT
 public:
  explicit CrawlCloseGuard(QWidget* main_window);
  ~CrawlCloseGuard() override;

  // Whether a close or quit request was refused while the guard lived.
  bool CloseRequested() const { return close_requested_; }

  // Stops guarding and closes the main window on the next turn of the event
  // loop (nothing when it is gone by then).
  void CloseMainWindowLater();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refuse(QEvent* event);
  void StopGuarding();

  QPointer<QWidget> main_window_;
  bool guarding_ = false;
  bool close_requested_ = false;
};

}  // namespace veltrane
