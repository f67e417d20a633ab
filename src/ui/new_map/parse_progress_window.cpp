#include "ui/new_map/parse_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "model/cancel_requested.h"
#include "platform/application.h"
#include "platform/drawing_surface.h"
#include "platform/log_font.h"
#include "platform/mdi_frame.h"
#include "platform/painter_surface.h"
#include "platform/resources.h"
#include "ui/frame/command_states.h"
#include "ui/new_map/text_field.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

constexpr int kLeft = 105;
constexpr int kTop = 140;
constexpr int kTitleY = 20;
constexpr int kStatusY = 50;
constexpr int kCancelId = 2;

constexpr std::string_view kStatusPrefix = "Parsing the file : ";
// The window's title is this and the home page's path.
constexpr std::string_view kTitlePrefix = "Home Page : ";

// x at which a text `width` pixels wide stands centred in the window.
int CentredX(int width) { return ParseProgressWindow::kWidth / 2 - width / 2; }

}  // namespace

ParseProgressWindow::ParseProgressWindow(MdiFrame* frame, const Str255& title,
                                         const ProgressClock& clock, PumpTiming timing)
    : PlainWindow(frame, QString()),
      frame_(frame),
      clock_(clock),
      throttle_(clock, timing.CallsPerClockCheck, timing.EventIntervalMs) {
  SetMdiChild(false);
  // A borderless popup: no caption, no border, no system menu.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(kLeft, kTop, kWidth, kHeight);
  setFixedSize(kWidth, kHeight);
  title_ = FitToField(title.View(), kTextCapacity);
  background_ = resources::LoadBitmap(QStringLiteral("Background_1"));
  for (int n = 1; n <= kFrameCount; ++n)
    frames_[n - 1] = resources::LoadBitmap(QStringLiteral("Parse_%1").arg(n));
  current_frame_ = 7;
  cancel_button_ = AddPushButton(kCancelId, QStringLiteral("Cancel"), ButtonPlace(), true);
  OnControl(kCancelId, [] { CancelRequested = true; });
  title_font_ = MakeTitleFont();
  SetCommandsGrayed(true);
  EnableOwnerChildren(false);
  frame_interval_ = 1;
  status_text_.reserve(kTextCapacity);
  last_second_ = static_cast<std::uint16_t>(clock_.Second());
  setFocusProxy(cancel_button_);
}

ParseProgressWindow::~ParseProgressWindow() {
  if (ActiveProgressWindow == this) ActiveProgressWindow = nullptr;
  SetCommandsGrayed(false);
  EnableOwnerChildren(true);
}

QFont ParseProgressWindow::MakeTitleFont() const {
  LogFont log_font;
  log_font.Height = 12;
  log_font.Weight = 700;
  log_font.Italic = 1;
  log_font.CharSet = OEM_CHARSET;
  log_font.PitchAndFamily = FIXED_PITCH | FF_MODERN;
  log_font.FaceName = QStringLiteral("Terminal");
  return ToQFont(log_font);
}

void ParseProgressWindow::SetStatus(const Str255& path) {
  // Called for every node the crawl passes, so the usual short path costs no
  // allocation: the text is built in place.
  if (kStatusPrefix.size() + path.Length() <= kTextCapacity) {
    status_text_.assign(kStatusPrefix);
    status_text_.append(path.View());
    return;
  }
  Str255 joined(kStatusPrefix);
  joined.Append(path.View());
  status_text_ = FitToField(joined.View(), kTextCapacity);
}

void ParseProgressWindow::InvalidateStatus() {
  // Painting happens only when events are handled, so the mark is handed to Qt
  // then: a crawl passes many pages between two rounds.
  status_invalid_ = true;
}

void ParseProgressWindow::PumpMessages() {
  if (throttle_.Due()) PumpNow();
}

void ParseProgressWindow::SetPhaseText(std::string_view text) {
  const std::string fitted = FitToField(text, kTextCapacity);
  if (fitted == status_text_) return;
  status_text_ = fitted;
  status_invalid_ = true;
}

void ParseProgressWindow::PumpNow() {
  if (status_invalid_) {
    status_invalid_ = false;
    update(TextRect());
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A program told to end stops its crawl too.
  const Application* application = Application::Current();
  if (application != nullptr && application->EndRequested()) CancelRequested = true;
  StepAnimation(clock_.Second());
}

std::size_t ParseProgressWindow::PumpMessagesFor(std::size_t bytes) {
  if (bytes == 0) return 0;
  // A pump that would do nothing leaves CancelRequested as it found it.
  if (CancelRequested) {
    PumpMessages();
    return 1;
  }
  std::size_t done = 0;
  while (done < bytes) {
    done += throttle_.Skip(bytes - done);
    if (done == bytes) break;
    PumpMessages();
    ++done;
    if (CancelRequested) break;
  }
  return done;
}

void ParseProgressWindow::StepAnimation(int second) {
  const auto now = static_cast<std::uint16_t>(second);
  const auto elapsed = static_cast<std::uint16_t>(now - last_second_);
  if (elapsed >= frame_interval_) {
    current_frame_ = current_frame_ % kFrameCount + 1;
    update(AnimRect());
  }
  last_second_ = now;
}

void ParseProgressWindow::SetCommandsGrayed(bool grayed) {
  if (frame_ == nullptr || !frame_->IsCreated()) return;
  if (grayed) {
    command_states::CrawlStarted(*frame_);
  } else {
    command_states::CrawlEnded(*frame_);
  }
}

void ParseProgressWindow::EnableOwnerChildren(bool enabled) {
  if (frame_ == nullptr) return;
  for (Window* child : frame_->ChildWindows())
    if (child != this) child->EnableWindow(enabled);
}

void ParseProgressWindow::Paint(DrawingSurface& surface) const {
  surface.CopyBitmap(background_, 0, 0, width(), height());
  const QRect strip = AnimRect();
  surface.CopyBitmap(frames_[current_frame_ - 1], strip.x(), strip.y(), strip.width(),
                     strip.height());
  const auto previous_mode = surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);

  const QFont previous_font = surface.SelectFont(title_font_);
  const QColor previous_color = surface.SetTextColor(QColor(0, 0, 255));
  const QString title = NameText(title_);
  surface.TextOut(CentredX(surface.GetTextExtent(title).width()), kTitleY, title);
  surface.SelectFont(previous_font);
  surface.SetTextColor(previous_color);

  const QString status = NameText(status_text_);
  surface.TextOut(CentredX(surface.GetTextExtent(status).width()), kStatusY, status);
  surface.SetBackgroundMode(previous_mode);
}

void ParseProgressWindow::paintEvent(QPaintEvent*) {
  // The painter is clipped to the dirty area, so the background is copied under
  // it alone and nothing is erased first.
  QPainter painter(this);
  PainterSurface surface(painter);
  Paint(surface);
}

bool ParseProgressWindow::CanClose() { return false; }

void ParseProgressWindow::closeEvent(QCloseEvent* event) {
  // Only the crawl ends this window. A close request (Alt+F4 while it is active)
  // is what the user means by Cancel: the crawl stops, its map opens, and the
  // program goes on. Closing the main window is what ends the program.
  event->ignore();
  cancel_button_->click();
}

void ParseProgressWindow::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button, Cancel; so does Escape.
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    cancel_button_->click();
    return;
  }
  PlainWindow::keyPressEvent(event);
}

CrawlProgressFactory ParseProgressFactory(MdiFrame& frame) {
  return [&frame](const Str255& home_path) -> std::unique_ptr<CrawlProgress> {
    Str255 title(kTitlePrefix);
    title.Append(home_path.View());
    auto* window = new ParseProgressWindow(&frame, title);
    Application* application = Application::Current();
    if (application == nullptr) {
      window->show();
    } else if (!application->MakeWindow(window)) {
      // Reported and destroyed by MakeWindow. The crawl runs without a window,
      // unless the answer was to end the program.
      if (application->EndRequested()) CancelRequested = true;
      return nullptr;
    }
    return std::unique_ptr<CrawlProgress>(window);
  };
}

}  // namespace veltrane
