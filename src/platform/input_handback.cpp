#include "platform/input_handback.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace veltrane {
namespace {

// Windows that take the input when they are shown: not menus or tool tips.
bool TakesInput(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The window that owns `widget`: its widget parent's window, else the widget of
// its transient parent.
QWidget* OwnerOf(const QWidget* widget) {
  if (widget->parentWidget() != nullptr) return widget->parentWidget()->window();
  const QWindow* handle = widget->windowHandle();
  if (handle == nullptr || handle->transientParent() == nullptr) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == handle->transientParent()) return top;
  return nullptr;
}

}  // namespace

InputHandback::InputHandback(std::function<QWidget*()> main_window)
    : main_window_(std::move(main_window)) {
  if (qGuiApp == nullptr) return;
  qGuiApp->installEventFilter(this);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (window != nullptr) last_focus_ = window;
  });
}

InputHandback::~InputHandback() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHandback::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::Hide && type != QEvent::Show) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!TakesInput(widget)) return false;
  if (type == QEvent::Show) {
    ++windows_shown_;
  } else if (HadTheInput(widget)) {
    HandBack(widget);
  }
  return false;
}

bool InputHandback::HadTheInput(const QWidget* window) const {
  // The platform may have taken the input from the window before it is told
  // that the window is hidden: then nobody has it and it was the last to have it.
  const QWidget* active = QApplication::activeWindow();
  if (active == window) return true;
  return active == nullptr && last_focus_ != nullptr && last_focus_ == window->windowHandle();
}

void InputHandback::HandBack(QWidget* hidden) {
  QPointer<QWidget> owner = OwnerOf(hidden);
  if (owner == nullptr && main_window_) owner = main_window_();
  QPointer<QWidget> gone = hidden;
  // On the next turn: by then the window that follows (a box shown right after)
  // has taken the input, or nobody has. A window shown meanwhile is about to
  // take it, though the platform may not have told so yet.
  QMetaObject::invokeMethod(
      this,
      [this, owner, gone, shown = windows_shown_] {
        if (windows_shown_ != shown) return;
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != gone && active->isVisible()) return;
        QWidget* target = QApplication::activeModalWidget();
        if (target == nullptr || !target->isVisible()) target = owner;
        if (target == nullptr || !target->isVisible()) return;
        target->activateWindow();
      },
      Qt::QueuedConnection);
}

}  // namespace veltrane
