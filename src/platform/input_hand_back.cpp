#include "platform/input_hand_back.h"

#include <QApplication>
#include <QWidget>

namespace veltrane {

void HandInputBackTo(QWidget* owner) {
  if (owner == nullptr) return;
  QWidget* top = owner->window();
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return;
  if (top->isVisible()) top->activateWindow();
}

}  // namespace veltrane
