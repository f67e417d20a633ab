#include "platform/input_hand_back.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace veltrane {
namespace {

// The MDI area of the main window `top`, or null.
QMdiArea* MdiAreaOf(QWidget* top) {
  auto* main = qobject_cast<QMainWindow*>(top);
  return main != nullptr ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

}  // namespace

InputHandBack::InputHandBack(QWidget* owner) {
  if (owner == nullptr) return;
  top_ = owner->window();
  if (QMdiArea* area = MdiAreaOf(top_)) child_ = area->activeSubWindow();
}

void InputHandBack::HandBack(const QWidget* closing) const {
  if (top_ == nullptr || !top_->isVisible()) return;
  ActivateChild();
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != closing && active != top_ && active->isVisible()) return;
  top_->activateWindow();
}

void InputHandBack::ActivateChild() const {
  QMdiArea* area = MdiAreaOf(top_);
  if (child_ == nullptr || area == nullptr || !area->subWindowList().contains(child_)) return;
  if (!child_->isEnabled() || child_->isHidden()) return;
  area->setActiveSubWindow(child_);
  // A command goes to the window that holds the input: the focus goes with it.
  QWidget* focus = child_->focusWidget();
  if (focus == nullptr || !child_->isAncestorOf(focus)) {
    if (child_->widget() != nullptr) child_->widget()->setFocus(Qt::OtherFocusReason);
  } else {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace veltrane
