#include "platform/plain_window.h"

#include <QCloseEvent>

#include "platform/print_jobs.h"
#include "platform/window_title.h"

namespace veltrane {
namespace {

// Popups and MDI children start without a widget parent; a plain child window
// lives inside its parent's widget.
QWidget* WidgetParentFor(Window* parent) {
  if (parent == nullptr || parent->TakesMdiChildren()) return nullptr;
  return parent->Widget();
}

}  // namespace

PlainWindow::PlainWindow(Window* parent, const QString& title)
    : QWidget(WidgetParentFor(parent)), Window(this, parent) {
  setWindowTitle(EscapedWindowTitle(title));
}

PlainWindow::~PlainWindow() = default;

void PlainWindow::closeEvent(QCloseEvent* event) {
  if (!CanClose()) {
    event->ignore();
    // Held open by a print job: closed once it is over (an MDI child through its
    // sub-window, which asked first).
    QWidget* closing = parentWidget() != nullptr && IsMdiChild() ? parentWidget() : this;
    PrintJobs::RetryAfterJobs(closing, [closing] { closing->close(); });
    return;
  }
  event->accept();
  // A popup closed by the system goes the way of CloseWindow; an MDI child's
  // sub-window destroys it together with itself.
  if (isWindow() && ParentWindow() != nullptr)
    QMetaObject::invokeMethod(
        this, [this] { delete this; }, Qt::QueuedConnection);
}

}  // namespace veltrane
