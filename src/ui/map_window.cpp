#include "ui/map_window.h"

#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/command_ids.h"
#include "platform/mdi_frame.h"
#include "platform/painter_surface.h"
#include "platform/printer.h"
#include "platform/resources.h"
#include "ui/bar_count.h"
#include "ui/command_states.h"
#include "ui/map_view.h"
#include "ui/print_map_command.h"
#include "ui/save_map_command.h"

namespace veltrane {
namespace {

// Where each count stands, left of its caption in the bar, and how wide its field
// is: up to the caption, less a small gap.
constexpr QPoint kMissingCountAt(30, 2);
constexpr QPoint kOffsiteCountAt(400, 2);
constexpr QPoint kCircularCountAt(210, 2);
constexpr int kMissingCaptionX = 70;
constexpr int kOffsiteCaptionX = 430;
constexpr int kCircularCaptionX = 240;

constexpr int FieldWidth(QPoint count_at, int caption_x) {
  return caption_x - count_at.x() - MapWindow::kCountGap;
}
constexpr QColor kPanelGrey(192, 192, 192);

bool HoldsNumber(const Window& frame, int number) {
  for (const Window* child : frame.ChildWindows()) {
    const auto* map_window = dynamic_cast<const MapWindow*>(child);
    if (map_window != nullptr && map_window->WindowNumber == number) return true;
  }
  return false;
}

}  // namespace

MapWindow::MapWindow(Window* parent, const QString& title, int window_number, SiteMap* map)
    : PlainWindow(parent, title),
      WindowNumber(window_number),
      Map(map),
      View(new MapView(this, QString(), *map)),
      BarBitmap(resources::LoadBitmap("MessageBar")),
      Printer(std::make_unique<veltrane::Printer>()) {
  setObjectName(kClassName);
  setWindowIcon(resources::LoadIcon("ACHLD"));
  OnCommand(CM_SAVEMAP, [this] { RunCommand(&MapWindow::SaveMap); });
  OnCommand(CM_PRINTMAP, [this] { RunCommand(&MapWindow::PrintMap); });
}

MapWindow::~MapWindow() {
  // Counted while this window is still in the frame's list: at most 1 means it
  // is the last child window of the frame.
  if (auto* frame = dynamic_cast<MdiFrame*>(ParentWindow()))
    command_states::MapWindowClosing(*frame);
}

void MapWindow::SaveMap() { SaveMapCommand(*Map, this); }

void MapWindow::PrintMap() { PrintMapCommand(*Map, *Printer, this); }

void MapWindow::RunCommand(void (MapWindow::*command)()) {
  // A count, not a flag: if one command starts while another is in its dialog, the inner one's end
  // must not mark the window idle.
  ++commands_running_;
  (this->*command)();
  --commands_running_;
}

bool MapWindow::CanClose() {
  return commands_running_ == 0 && !Printer->Printing() && PlainWindow::CanClose();
}

int MapWindow::NextWindowNumber(const Window& frame) {
  // With windows 1, 2 and 4 open this gives 3; with none it gives 1, so a closed window's number
  // is used again.
  int number = 1;
  while (HoldsNumber(frame, number)) ++number;
  return number;
}

void MapWindow::SetupWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->setWindowState(Qt::WindowMaximized);
  View->FitToParent();
}

QSize MapWindow::sizeHint() const {
  constexpr int kRestoredWidth = 640;
  constexpr int kRestoredHeight = 400;
  return QSize(kRestoredWidth, kRestoredHeight);
}

void MapWindow::PaintBar(DrawingSurface& surface, const QRect& client) const {
  surface.CopyBitmap(BarBitmap, 0, 0, client.width(), client.height());
  const auto previous = surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  DrawBarCount(surface, kMissingCountAt, FieldWidth(kMissingCountAt, kMissingCaptionX),
               Map->MissingCount);
  DrawBarCount(surface, kOffsiteCountAt, FieldWidth(kOffsiteCountAt, kOffsiteCaptionX),
               Map->OffsiteCount);
  DrawBarCount(surface, kCircularCountAt, FieldWidth(kCircularCountAt, kCircularCaptionX),
               Map->CircularCount);
  surface.SetBackgroundMode(previous);
}

void MapWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Right of the bitmap (or in its place when it failed to load) the bar goes
  // on as a plain panel of its grey.
  const QRect beyond(BarBitmap.Width(), 0, width() - BarBitmap.Width(), kBarHeight);
  // With a 640-pixel bitmap, a window 800 wide gets a strip of 160 from x 640; a window no wider
  // than the bitmap gets none.
  if (beyond.width() > 0) painter.fillRect(beyond, kPanelGrey);
  PainterSurface surface(painter);
  PaintBar(surface, rect());
}

void MapWindow::resizeEvent(QResizeEvent* event) {
  PlainWindow::resizeEvent(event);
  // SetupWindow places the view once; this keeps it fitted at each later size.
  View->FitToParent();
}

}  // namespace veltrane
