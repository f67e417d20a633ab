/*
 * Refuses close and quit requests through an event filter on the application, turning each into a
 * cancelled crawl and a remembered request. The filter stays in place until CloseMainWindowLater
 * or the destructor removes it, whichever comes first.
 */
#include "ui/new_map/crawl_close_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "model/cancel_requested.h"

namespace veltrane {

CrawlCloseGuard::CrawlCloseGuard(QWidget* main_window) : main_window_(main_window) {
  // An application-wide filter sees the main window's close before the window does.
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->installEventFilter(this);
  guarding_ = true;
}

CrawlCloseGuard::~CrawlCloseGuard() { StopGuarding(); }

void CrawlCloseGuard::StopGuarding() {
  if (!guarding_) return;
  guarding_ = false;
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

void CrawlCloseGuard::CloseMainWindowLater() {
  // The filter has to go first, or it would refuse the very close queued below.
  StopGuarding();
  if (main_window_ == nullptr) return;
  // The queued call holds its own guarded pointer and nothing of this object, so the guard may be
  // destroyed before it runs.
  QMetaObject::invokeMethod(
      main_window_.data(),
      [window = main_window_] {
        if (window != nullptr) window->close();
      },
      Qt::QueuedConnection);
}

bool CrawlCloseGuard::eventFilter(QObject* watched, QEvent* event) {
  // This sees every event of the program; only two kinds matter.
  const QEvent::Type type = event->type();
  if (type == QEvent::Close && watched == main_window_.data()) {
    Refuse(event);
    return true;
  }
  if (type == QEvent::Quit && watched == QCoreApplication::instance()) {
    Refuse(event);
    return true;
  }
  return false;
}

void CrawlCloseGuard::Refuse(QEvent* event) {
  event->ignore();
  CancelRequested = true;
  close_requested_ = true;
}

}  // namespace veltrane
