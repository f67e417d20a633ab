/*
 * Shows a picture with one button in a fixed-size window and keeps the parent window disabled for
 * as long as the object lives. The button's handler only asks for the close; enabling the parent
 * is left to the destructor.
 */
#include "ui/frame/about_window.h"

#include <QPainter>

#include "platform/painter_surface.h"
#include "platform/resources.h"

namespace veltrane {

AboutWindow::AboutWindow(Window* parent) : PlainWindow(parent, QString()) {
  setGeometry(170, 45, 300, 390);
  setFixedSize(300, 390);
  SetMdiChild(false);
  picture_ = resources::LoadBitmap(QStringLiteral("ABOUTBX"));
  AddPushButton(kOkButtonId, QStringLiteral("OK"), QRect(110, 350, 80, 30), true);
  OnControl(kOkButtonId, [this] { CloseWindow(); });
  if (ParentWindow() != nullptr) ParentWindow()->EnableWindow(false);
}

AboutWindow::~AboutWindow() {
  picture_ = Bitmap();
  if (ParentWindow() != nullptr) ParentWindow()->EnableWindow(true);
}

void AboutWindow::paintEvent(QPaintEvent* event) {
  PlainWindow::paintEvent(event);
  QPainter painter(this);
  PainterSurface surface(painter);
  const QRect client = rect();
  // QRect::right() is left + width - 1, so adding 1 gives the full 300 by 390.
  surface.CopyBitmap(picture_, 0, 0, client.right() + 1, client.bottom() + 1);
}

}  // namespace veltrane
