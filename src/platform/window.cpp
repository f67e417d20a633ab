#include "platform/window.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/mdi_client.h"
#include "platform/print_jobs.h"

namespace veltrane {
namespace {

// Shows a popup again once its owner, still hidden when the popup was first
// shown, has been shown. A window manager learns whom a window belongs to when it
// maps the window; for a popup mapped before its owner (the About window at
// start-up) it finds no owner then, and later lets a click on the owner put the
// popup behind it. Mapped again after its owner, the popup is kept above it.
class ShowAfterOwner : public QObject {
 public:
  ShowAfterOwner(QWidget* popup, QWidget* owner) : QObject(popup), popup_(popup), owner_(owner) {
    owner_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != owner_ || event->type() != QEvent::Show) return false;
    owner_->removeEventFilter(this);
    // The owner is mapped after its show event; the popup follows on the next turn.
    QMetaObject::invokeMethod(
        popup_,
        [popup = popup_] {
          if (!popup->isVisible()) return;
          popup->hide();
          popup->show();
          popup->raise();
          popup->activateWindow();
        },
        Qt::QueuedConnection);
    deleteLater();
    return false;
  }

 private:
  QWidget* popup_;
  QWidget* owner_;
};

}  // namespace

Window::Window(QWidget* self, Window* parent)
    : widget_(self),
      parent_(parent),
      input_before_(parent != nullptr ? parent->Widget() : nullptr) {
  if (parent_ != nullptr) {
    parent_->AddChild(this);
    mdi_child_ = parent_->TakesMdiChildren();
  }
}

Window::~Window() {
  // Children remove themselves from the list as they go.
  while (!children_.empty()) delete children_.back();
  if (sub_window_ != nullptr) {
    QWidget* sub = sub_window_;
    sub_window_ = nullptr;
    widget_->setParent(nullptr);
    delete sub;
  }
  if (parent_ == nullptr) return;
  parent_->RemoveChild(this);
  HandInputToOwner();
}

void Window::HandInputToOwner() {
  // A popup or dialog hands the input back to the window that owns it and to
  // the MDI child that had it, as a window manager would; without one the input
  // would go nowhere.
  if (!widget_->isWindow() || mdi_child_) return;
  input_before_.HandBack(widget_);
}

void Window::AddChild(Window* child) { children_.push_back(child); }

void Window::RemoveChild(Window* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

int Window::Create() {
  if (status_ != kWindowOk) return status_;
  SetupWindowClass();
  if (mdi_child_) {
    MdiClient* client = parent_ != nullptr ? parent_->MdiChildClient() : nullptr;
    if (client == nullptr) return kErrorInvalidWindow;
    client->AddChild(this);
  } else if (parent_ != nullptr && widget_->parentWidget() == nullptr) {
    PlacePopup();
  }
  SetupWindow();
  for (Window* child : children_)
    if (!child->created_ && child->widget_->parentWidget() == widget_) {
      const int status = child->Create();
      if (status != kWindowOk) return status;
    }
  created_ = true;
  if (parent_ == nullptr) return kWindowOk;  // the application shows its main window
  if (sub_window_ != nullptr) {
    sub_window_->show();
  } else {
    widget_->show();
    if (widget_->isWindow()) {
      widget_->raise();
      widget_->activateWindow();
      QWidget* owner = parent_->Widget()->window();
      if (!mdi_child_ && owner != widget_ && !owner->isVisible())
        new ShowAfterOwner(widget_, owner);
    }
  }
  return kWindowOk;
}

void Window::PlacePopup() {
  // A popup has no widget parent, so disabling its owner leaves it enabled. It
  // is a borderless window of the dialog type: for that type the X11 platform
  // hands the transient-parent link to the window manager, which then keeps the
  // popup above its owner (also when the owner is clicked) and out of the task
  // bar.
  const QRect place = widget_->geometry();
  widget_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  widget_->setGeometry(place);
  QWidget* owner = parent_->Widget()->window();
  owner->winId();
  widget_->winId();
  if (widget_->windowHandle() != nullptr)
    widget_->windowHandle()->setTransientParent(owner->windowHandle());
}

void Window::ShowMaximized() {
  widget_->showMaximized();
  // A window manager answers within a moment; without one the window keeps its
  // size although its state says maximised.
  QTimer::singleShot(300, widget_, [widget = widget_] {
    QScreen* screen = widget->screen();
    if (screen == nullptr || !widget->isMaximized()) return;
    const QRect area = screen->availableGeometry();
    if (widget->frameGeometry().size() != area.size() && widget->geometry().size() != area.size())
      widget->setGeometry(area);
  });
}

void Window::RaiseOwnedPopups() {
  for (Window* child : children_) {
    if (!child->created_ || child->mdi_child_ || !child->widget_->isWindow()) continue;
    if (child->widget_->isVisible()) {
      child->widget_->raise();
      child->widget_->activateWindow();
    }
    child->RaiseOwnedPopups();
  }
}

bool Window::CanClose() {
  return std::all_of(children_.begin(), children_.end(),
                     [](Window* child) { return child->CanClose(); });
}

void Window::CloseWindow() {
  if (!CanClose()) {
    PrintJobs::RetryAfterJobs(widget_, [this] { CloseWindow(); });
    return;
  }
  widget_->hide();
  QMetaObject::invokeMethod(
      widget_, [this] { delete this; }, Qt::QueuedConnection);
}

void Window::EnableWindow(bool enable) {
  (sub_window_ != nullptr ? sub_window_ : widget_)->setEnabled(enable);
}

void Window::OnCommand(int id, std::function<void()> handler) {
  commands_[id] = std::move(handler);
}

bool Window::HandleCommand(int id) {
  const auto it = commands_.find(id);
  if (it == commands_.end() || !it->second) return false;
  it->second();
  return true;
}

QPushButton* Window::AddPushButton(int id, const QString& text, const QRect& place,
                                   bool is_default) {
  auto* button = new QPushButton(text, widget_);
  button->setGeometry(place);
  button->setDefault(is_default);
  button->setAutoDefault(is_default);
  BindControl(id, button);
  QObject::connect(button, &QPushButton::clicked, widget_, [this, id] { HandleControl(id); });
  return button;
}

void Window::BindControl(int id, QWidget* control) {
  controls_[id] = control;
  control->setProperty("controlId", id);
}

void Window::OnControl(int id, std::function<void()> handler) {
  control_handlers_[id] = std::move(handler);
}

QWidget* Window::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

bool Window::HandleControl(int id) {
  const auto it = control_handlers_.find(id);
  if (it == control_handlers_.end() || !it->second) return false;
  it->second();
  return true;
}

Window* WindowOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (auto* window = dynamic_cast<Window*>(w)) return window;
  return nullptr;
}

}  // namespace veltrane
