#include "ui/frame/backdrop_client.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/painter_surface.h"
#include "ui/frame/backdrop_bitmap.h"

namespace veltrane {

BackdropClient::BackdropClient(QWidget* parent) : MdiClient(parent) {
  // Beyond the bitmap the client shows the grey of the bitmap's own ground.
  setBackground(QColor(192, 192, 192));
}

void BackdropClient::paintEvent(QPaintEvent* event) {
  MdiClient::paintEvent(event);
  // The whole client area gets the copy, whatever part of it was invalid; the
  // bitmap lies at the top-left corner at its own size, cut off where the area
  // is smaller.
  QPainter painter(viewport());
  PainterSurface surface(painter);
  const QRect client = viewport()->rect();
  surface.CopyBitmap(BackdropBitmap, 0, 0, client.right() + 1, client.bottom() + 1);
}

}  // namespace veltrane
