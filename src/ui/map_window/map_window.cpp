/*
 * Binds the map commands to the window, moves the mark through the map view and paints the bar of
 * counts. The searches share one path: FindLine looks through the view's lines from the marked one
 * and MarkFound moves the mark, so a later search goes on from wherever the mark stands. The bar
 * is drawn from the map's counts at each paint, its captions repacked when the layout asks for it.
 * RunCommand counts the save and print commands in progress, and CanClose reads that count.
 */
#include "ui/map_window/map_window.h"

#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <array>

#include "crawl/crawl_progress.h"
#include "platform/beep.h"
#include "platform/command_ids.h"
#include "platform/painter_surface.h"
#include "platform/printer.h"
#include "platform/resources.h"
#include "report/offsite_links.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/bar_count.h"
#include "ui/map_window/bar_layout.h"
#include "ui/map_window/map_view.h"
#include "ui/print/print_map_command.h"
#include "ui/save/save_map_command.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

constexpr int kCountY = 2;
constexpr QColor kPanelGrey(192, 192, 192);
// The bar's inside, between its frame's top and bottom edges.
constexpr int kPanelTop = 2;
constexpr int kPanelHeight = 16;

// The bar bitmap with its captions moved to the places of a packed layout, and
// the captions of fields not shown left out.
Bitmap PackedBar(const Bitmap& bar, const BarLayout& layout) {
  // Works on a copy, since the fill below wipes the captions: the bar passed in stays whole and is
  // the source the captions are cut from.
  QImage image = bar.Image.copy();
  QPainter painter(&image);
  painter.fillRect(
      QRect(kBarInnerLeft - 1, kPanelTop, image.width() - 2 * (kBarInnerLeft - 1), kPanelHeight),
      kPanelGrey);
  for (int field = 0; field < 3; ++field) {
    const BarPlace& place = layout.Places[field];
    if (!place.Shown) continue;
    const QRect caption(kBarCaptionLeft[field], kPanelTop,
                        kBarCaptionRight[field] - kBarCaptionLeft[field], kPanelHeight);
    painter.drawImage(QPoint(place.CaptionX, kPanelTop), bar.Image, caption);
  }
  return Bitmap{bar.Name, image};
}

bool HoldsNumber(const Window& frame, int number) {
  for (const Window* child : frame.ChildWindows()) {
    const auto* map_window = dynamic_cast<const MapWindow*>(child);
    if (map_window != nullptr && map_window->WindowNumber == number) return true;
  }
  return false;
}

}  // namespace

// Members are initialised in the order the class declares them, so Map must stay declared before
// View, which is built from *Map. After the move the parameter `map` is null; use the member.
MapWindow::MapWindow(MainFrame& frame, const QString& title, int window_number,
                     std::unique_ptr<SiteMap> map)
    : PlainWindow(&frame, title),
      WindowNumber(window_number),
      Map(std::move(map)),
      View(new MapView(this, QString(), *Map)),
      BarBitmap(resources::LoadBitmap("MessageBar")),
      Printer(std::make_unique<veltrane::Printer>()),
      frame_(frame) {
  setObjectName(kClassName);
  setWindowIcon(resources::LoadIcon("ACHLD"));
  OnCommand(CM_SAVEMAP, [this] { RunCommand(&MapWindow::SaveMap); });
  OnCommand(CM_PRINTMAP, [this] { RunCommand(&MapWindow::PrintMap); });
  OnCommand(CM_NEXTMISSING, [this] {
    if (!StepToMissingLink(SearchDirection::Forward)) Beep();
  });
  OnCommand(CM_PREVIOUSMISSING, [this] {
    if (!StepToMissingLink(SearchDirection::Backward)) Beep();
  });
  OnCommand(CM_NEXTBROKENOFFSITE, [this] {
    if (!StepToBrokenOffsiteLink(SearchDirection::Forward)) Beep();
  });
  OnCommand(CM_PREVIOUSBROKENOFFSITE, [this] {
    if (!StepToBrokenOffsiteLink(SearchDirection::Backward)) Beep();
  });
}

// Told while this window is still in the frame's list.
MapWindow::~MapWindow() { frame_.MapWindowClosing(); }

void MapWindow::SaveMap() { SaveMapCommand(*Map, this, RunOptions); }

void MapWindow::PrintMap() { PrintMapCommand(*Map, *Printer, this); }

bool MapWindow::MarkFound(std::int64_t line) {
  // Lines count from 1, so 0 is FindLine's answer for no match; the old mark then stays.
  if (line == 0) return false;
  View->MarkLine(line);
  return true;
}

SearchOutcome MapWindow::Find(const MapSearch& search, SearchDirection direction) {
  const NameMatcher matcher(search);
  const auto holds = [&matcher](const LinkNode& node) { return matcher.Matches(node); };
  const std::int64_t from = View->MarkedLine();
  if (MarkFound(FindLine(View->Lines(), from, direction, holds))) return SearchOutcome::Found;
  // A search from no mark has already started at the end it would go on from.
  if (from == 0 || !MarkFound(FindLine(View->Lines(), 0, direction, holds)))
    return SearchOutcome::NotFound;
  return SearchOutcome::FoundPastTheEnd;
}

// Makes a single search with no second pass from the other end, unlike Find: past the last broken
// link it returns false, the mark stays and the command beeps.
bool MapWindow::StepToBrokenOffsiteLink(SearchDirection direction) {
  if (!Map->OffsiteUrls.Checked) return false;
  const OffsiteAddresses& addresses = Map->OffsiteUrls;
  return MarkFound(
      FindLine(View->Lines(), View->MarkedLine(), direction, [&addresses](const LinkNode& node) {
        const OffsiteResult* result = addresses.ResultOf(node);
        return result != nullptr && result->Kind == OffsiteKind::Broken;
      }));
}

QString MapWindow::OffsiteCountsText() const {
  if (!Map->OffsiteUrls.Checked) return QString();
  return NameText(OffsiteCountsLine(Map->OffsiteUrls));
}

bool MapWindow::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return PlainWindow::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString text = OffsiteCountsText();
  if (help->pos().y() < kBarHeight && !text.isEmpty()) {
    QToolTip::showText(help->globalPos(), text, this, QRect(0, 0, width(), kBarHeight));
  } else {
    QToolTip::hideText();
    // An ignored help event is offered to the parent widget, although true is returned here.
    event->ignore();
  }
  return true;
}

bool MapWindow::StepToMissingLink(SearchDirection direction) {
  return MarkFound(FindLine(View->Lines(), View->MarkedLine(), direction, [](const LinkNode& node) {
    return KindOf(node) == LinkKind::Missing;
  }));
}

void MapWindow::RunCommand(void (MapWindow::*command)()) {
  // A count, unlike a flag, keeps the window busy until the outermost command returns if one
  // starts within another.
  ++commands_running_;
  (this->*command)();
  --commands_running_;
}

bool MapWindow::CanClose() {
  // No map window closes while a crawl runs, whatever asks (the buttons of a
  // maximised window in the menu bar among them).
  if (ActiveProgressWindow != nullptr) return false;
  return commands_running_ == 0 && !Printer->Printing() && PlainWindow::CanClose();
}

int MapWindow::NextWindowNumber(const Window& frame) {
  // Takes the lowest gap: with windows 1, 2 and 4 open the answer is 3, so the number of a closed
  // window is given out again.
  int number = 1;
  while (HoldsNumber(frame, number)) ++number;
  return number;
}

QString MapWindow::TitleDetail() const { return NameText(RunOptions.BaseDir); }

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
  // Indexed by field like layout.Places, so the order here must agree with kMissingField,
  // kCircularField and kOffsiteField.
  const std::array<QString, 3> texts = {QString::number(Map->MissingCount),
                                        QString::number(Map->CircularCount),
                                        QString::number(Map->OffsiteCount)};
  const QFont font = BarCountsFont(surface, texts);
  // Selected before the widths are measured, because the layout must be worked out in the font the
  // counts are drawn in.
  const QFont previous_font = surface.SelectFont(font);
  std::array<int, 3> widths{};
  for (int field = 0; field < 3; ++field)
    widths[field] = surface.GetTextExtent(texts[field]).width();
  const BarLayout layout = LayOutBar(client.width(), widths);
  // A null bitmap has no captions to move, so it is not repacked; the counts still take their
  // places from the layout.
  const bool packed = layout.Packed && !BarBitmap.IsNull();
  surface.CopyBitmap(packed ? PackedBar(BarBitmap, layout) : BarBitmap, 0, 0, client.width(),
                     client.height());
  const auto previous = surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  // Missing, then offsite, then circular, as the bar has always drawn them.
  for (const BarField field : {kMissingField, kOffsiteField, kCircularField}) {
    const BarPlace& place = layout.Places[field];
    if (place.Shown) surface.TextOut(place.CountX, kCountY, texts[field]);
  }
  surface.SetBackgroundMode(previous);
  surface.SelectFont(previous_font);
}

void MapWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Right of the bitmap (or in its place when it failed to load) the bar goes
  // on as a plain panel of its grey.
  const QRect beyond(BarBitmap.Width(), 0, width() - BarBitmap.Width(), kBarHeight);
  // Filled before PaintBar so that the counts lie on top of the grey. A window 1000 wide over a
  // bitmap 600 wide fills 400 pixels from x = 600.
  if (beyond.width() > 0) painter.fillRect(beyond, kPanelGrey);
  PainterSurface surface(painter);
  PaintBar(surface, rect());
}

void MapWindow::resizeEvent(QResizeEvent* event) {
  PlainWindow::resizeEvent(event);
  View->FitToParent();
}

}  // namespace veltrane
