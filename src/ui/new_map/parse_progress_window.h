#pragma once

#include <QFont>
#include <QRect>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "crawl/crawl_progress.h"
#include "platform/bitmap.h"
#include "platform/plain_window.h"
#include "ui/shared/progress_clock.h"
#include "ui/shared/pump_throttle.h"

class QPushButton;

namespace veltrane {

class DrawingSurface;
class MdiFrame;

// How often the pump looks at the clock and handles waiting events.
struct PumpTiming {
  int CallsPerClockCheck = 1024;  // pump calls between two readings of the clock
  int EventIntervalMs = 10;       // least time between two rounds of event handling
};

// The popup shown while a site is crawled: the title, the PARSING animation,
// the file being parsed and a Cancel button that sets CancelRequested. For its
// whole life the owner's menu commands are grayed and the owner's child windows
// disabled; its destructor gives them back and resets ActiveProgressWindow. It
// refuses every close request: only the crawl ends it. A close request that
// reaches it (Alt+F4), Enter and Escape are the same as its Cancel button.
class ParseProgressWindow : public PlainWindow, public CrawlProgress {
  Q_OBJECT

 public:
  static constexpr int kWidth = 450;
  static constexpr int kHeight = 200;
  static constexpr int kFrameCount = 13;
  static constexpr std::size_t kTextCapacity = 62;

  // Makes the window for `frame` (the main frame, which owns it; may be null)
  // with `title`, cut to 62 characters ending in "..." when longer. Grays the
  // frame's commands and disables its other child windows at once. Shown by
  // Application::MakeWindow.
  ParseProgressWindow(MdiFrame* frame, const Str255& title,
                      const ProgressClock& clock = SystemProgressClock(), PumpTiming timing = {});
  ~ParseProgressWindow() override;

  // Status line := "Parsing the file : " + path, cut to 62 characters ending in
  // "..." when longer. No repaint.
  void SetStatus(const Str255& path) override;
  // Marks the status line for repainting, without erasing; the repaint comes
  // with the next round of event handling.
  void InvalidateStatus() override;
  // Cheap on most calls; every few milliseconds it handles all waiting events
  // and steps the animation when the clock's second has changed since the last
  // look. Sets CancelRequested once the application has been told to end.
  void PumpMessages() override;

  // The same as `bytes` calls of PumpMessages, stopping after one that leaves
  // CancelRequested set, without making the calls that would do nothing.
  std::size_t PumpMessagesFor(std::size_t bytes) override;

  // Status line := `text`, the phase that follows the crawl in this window (the
  // offsite check's "Checking offsite addresses: D of N, H hosts busy"), cut to 62
  // characters ending in "..." when longer; repainted at the next pump.
  void SetPhaseText(std::string_view text);
  // Handles all waiting events and steps the animation now, as a pump that is due
  // does; for a phase that waits on another thread rather than pumping per byte.
  void PumpNow();

  // Always false: the window lives until the crawl destroys it.
  bool CanClose() override;

  // Grays (disabled and grayed) or enables the ten commands a crawl must not
  // start, in the frame's menu; does nothing without a frame or when it has not
  // been made on screen yet.
  void SetCommandsGrayed(bool grayed);

  // Draws the window through `surface`: background, current frame, title, status.
  void Paint(DrawingSurface& surface) const;

  int CurrentFrame() const { return current_frame_; }
  const std::string& Title() const { return title_; }
  const std::string& StatusText() const { return status_text_; }
  static QRect AnimRect() { return QRect(25, 70, 400, 64); }
  static QRect TextRect() { return QRect(0, 40, 450, 30); }
  static QRect ButtonPlace() { return QRect(175, 140, 100, 40); }
  QPushButton* CancelButton() const { return cancel_button_; }

 protected:
  // Makes the title font (bold italic fixed-pitch, 12 pixels high).
  virtual QFont MakeTitleFont() const;

  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StepAnimation(int second);
  void EnableOwnerChildren(bool enabled);

  std::string status_text_;
  Bitmap background_;
  std::array<Bitmap, kFrameCount> frames_;
  QFont title_font_;
  std::string title_;
  int current_frame_ = 7;
  std::uint16_t last_second_ = 0;
  std::uint8_t frame_interval_ = 1;
  bool status_invalid_ = false;
  QPushButton* cancel_button_ = nullptr;
  MdiFrame* const frame_;
  const ProgressClock& clock_;
  PumpThrottle throttle_;
};

// The factory the crawl makes its progress window with: a ParseProgressWindow
// owned by `frame`, titled "Home Page : " and the home page's path, made on screen
// by the current application. When the window
// cannot be made, the application reports it and the crawl runs without one, or
// is cancelled when the answer was to end the program.
CrawlProgressFactory ParseProgressFactory(MdiFrame& frame);

}  // namespace veltrane
