#include "ui/map_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/command_ids.h"
#include "platform/mdi_frame.h"
#include "platform/painter_surface.h"
#include "platform/resources.h"
#include "ui/map_view.h"

namespace veltrane {
namespace {

// Where each count stands, left of its caption in the bar.
constexpr QPoint kMissingCountAt(30, 2);
constexpr QPoint kOffsiteCountAt(400, 2);
constexpr QPoint kCircularCountAt(210, 2);

// The commands that need a map, in the order they are grayed.
constexpr int kMapCommands[] = {CM_PRINTMAP,        CM_SAVEMAP,          CM_ARRANGEICONS,
                                CM_TILECHILDREN,    CM_CASCADECHILDREN,  CM_CLOSECHILDREN};

}  // namespace

MapWindow::MapWindow(Window* parent, const QString& title, int window_number, SiteMap* map)
    : PlainWindow(parent, title),
      WindowNumber(window_number),
      Map(map),
      View(new MapView(this, QString(), *map)),
      BarBitmap(resources::LoadBitmap("MessageBar")) {
  setObjectName(kClassName);
  setWindowIcon(resources::LoadIcon("ACHLD"));
  setWindowState(Qt::WindowMaximized);
}

MapWindow::~MapWindow() {
  if (auto* frame = dynamic_cast<MdiFrame*>(ParentWindow());
      frame != nullptr && frame->ChildWindowCount() <= 1) {
    for (int id : kMapCommands) frame->EnableMenuItem(id, MenuState::Grayed);
  }
}

void MapWindow::PaintBar(DrawingSurface& surface, const QRect& client) const {
  surface.CopyBitmap(BarBitmap, 0, 0, client.right() + 1, client.bottom() + 1);
  const auto previous = surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  surface.TextOut(kMissingCountAt.x(), kMissingCountAt.y(), QString::number(Map->MissingCount));
  surface.TextOut(kOffsiteCountAt.x(), kOffsiteCountAt.y(), QString::number(Map->OffsiteCount));
  surface.TextOut(kCircularCountAt.x(), kCircularCountAt.y(), QString::number(Map->CircularCount));
  surface.SetBackgroundMode(previous);
}

void MapWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PainterSurface surface(painter);
  PaintBar(surface, rect());
}

void MapWindow::resizeEvent(QResizeEvent* event) {
  PlainWindow::resizeEvent(event);
  View->FitToParent();
}

}  // namespace veltrane
