/*
 * Shows how far a crawl has come and lets the user cancel it. The crawl does its work on the
 * window's own thread, so it calls PumpMessages as it goes; a pump that is due handles waiting
 * events and steps the animation. A click on Cancel is handled inside such a pump and only sets
 * the shared CancelRequested, which the crawl has to look at itself. SetStatus changes the text
 * alone, and InvalidateStatus asks for its repaint.
 */
#include "ui/parse_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "platform/drawing_surface.h"
#include "ui/text_field.h"

namespace veltrane {
namespace {

constexpr int kLeft = 105;
constexpr int kTop = 140;
constexpr int kTitleY = 20;
constexpr int kStatusY = 50;
constexpr int kCancelId = 2;

constexpr std::string_view kStatusPrefix = "Parsing the file : ";

// The commands a running crawl keeps from being started, in the order they are grayed.
constexpr int kCrawlCommands[] = {CM_NEWMAP,        CM_SAVEMAP,      CM_PRINTMAP,
                                  CM_PRINTERFONT,   CM_ABOUT,        CM_EXIT,
                                  CM_ARRANGEICONS,  CM_TILECHILDREN, CM_CASCADECHILDREN,
                                  CM_CLOSECHILDREN};

// x at which a text `width` pixels wide stands centred in the window.
int CentredX(int width) { return ParseProgressWindow::kWidth / 2 - width / 2; }

}  // namespace

ParseProgressWindow::ParseProgressWindow(QWidget* owner, const Str255& title,
                                         const ProgressClock& clock, PumpTiming timing)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint),
      owner_(owner),
      clock_(clock),
      throttle_(clock, timing.CallsPerClockCheck, timing.EventIntervalMs) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A close must not delete the window, because its destructor is left to whoever holds it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setGeometry(kLeft, kTop, kWidth, kHeight);
  setFixedSize(kWidth, kHeight);
  title_ = FitToField(title.View(), kTextCapacity);
  // TODO(platform): bitmaps by name.
  current_frame_ = 7;
  cancel_button_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_button_->setObjectName(QStringLiteral("Cancel"));
  cancel_button_->setProperty("controlId", kCancelId);
  cancel_button_->setGeometry(ButtonPlace());
  cancel_button_->setDefault(true);
  connect(cancel_button_, &QPushButton::clicked, this, [] { CancelRequested = true; });
  title_font_ = MakeTitleFont();
  SetCommandsGrayed(true);
  EnableOwnerChildren(false);
  frame_interval_ = 1;
  // Starting from the present second keeps the first frame up until the second changes, rather
  // than stepping at the first pump.
  last_second_ = static_cast<std::uint16_t>(clock_.Second());
  setFocusProxy(cancel_button_);
}

ParseProgressWindow::~ParseProgressWindow() {
  // The pointer is cleared only when it names this window, so another window registered there
  // stays.
  if (ActiveProgressWindow == this) ActiveProgressWindow = nullptr;
  SetCommandsGrayed(false);
  EnableOwnerChildren(true);
}

QFont ParseProgressWindow::MakeTitleFont() const {
  // TODO(platform): through the LOGFONT record.
  QFont font(QStringLiteral("Terminal"));
  // The hint lets Qt pick another typewriter-like font where Terminal is not installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

void ParseProgressWindow::SetStatus(const Str255& path) {
  Str255 joined(kStatusPrefix);
  joined.Append(path.View());
  // The prefix takes 19 of the 62 bytes, so a path of up to 43 bytes is shown whole. One of 50
  // bytes makes 69 and is cut to 59 bytes, 40 of them path, followed by "...".
  status_text_ = FitToField(joined.View(), kTextCapacity);
}

// update only queues the repaint, so several calls between two pumps merge into one.
void ParseProgressWindow::InvalidateStatus() { update(TextRect()); }

void ParseProgressWindow::PumpMessages() {
  if (!throttle_.Due()) return;
  // Handlers run inside this call, so CancelRequested may have changed by the time the pump
  // returns.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  StepAnimation(clock_.Second());
}

void ParseProgressWindow::StepAnimation(int second) {
  const auto now = static_cast<std::uint16_t>(second);
  // The cast back to 16 bits keeps the difference from being negative: from second 59 to 0 it is
  // 65477, which still counts as a step. Within the same second it is 0 and the frame stays.
  const auto elapsed = static_cast<std::uint16_t>(now - last_second_);
  if (elapsed >= frame_interval_) {
    // Frames count from 1, so 7 becomes 8 and 13 becomes 13 % 13 + 1 = 1. One call moves a single
    // frame, however many seconds have passed.
    current_frame_ = current_frame_ % kFrameCount + 1;
    update(AnimRect());
  }
  last_second_ = now;
}

void ParseProgressWindow::SetCommandsGrayed(bool grayed) {
  // TODO(platform): command states by id.
  (void)grayed;
  (void)kCrawlCommands;
}

void ParseProgressWindow::EnableOwnerChildren(bool enabled) {
  // TODO(platform): the owner's child list.
  (void)enabled;
}

void ParseProgressWindow::Paint(DrawingSurface& surface) const {
  surface.CopyBitmap(background_, 0, 0, width(), height());
  const QRect strip = AnimRect();
  surface.CopyBitmap(frames_[current_frame_ - 1], strip.x(), strip.y(), strip.width(),
                     strip.height());
  const auto previous_mode = surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);

  const QFont previous_font = surface.SelectFont(title_font_);
  const QColor previous_color = surface.SetTextColor(QColor(0, 0, 255));
  const QString title = DisplayText(title_);
  // The width is measured after SelectFont so that it is the title font's. A title 100 pixels wide
  // starts at 225 - 50 = 175.
  surface.TextOut(CentredX(surface.GetTextExtent(title).width()), kTitleY, title);
  // Font and colour go back before the status line, which is drawn in the surface's own; the
  // transparent mode stays until both texts are drawn.
  surface.SelectFont(previous_font);
  surface.SetTextColor(previous_color);

  const QString status = DisplayText(status_text_);
  surface.TextOut(CentredX(surface.GetTextExtent(status).width()), kStatusY, status);
  surface.SetBackgroundMode(previous_mode);
}

void ParseProgressWindow::paintEvent(QPaintEvent* event) {
  // TODO(platform): the Qt drawing surface.
  (void)event;
}

void ParseProgressWindow::closeEvent(QCloseEvent* event) {
  // Only the crawl ends this window.
  event->ignore();
}

void ParseProgressWindow::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget has no default-button handling like QDialog's, so Enter is turned into a click
  // here and takes the same path as the mouse.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    cancel_button_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace veltrane
