#pragma once

#include "platform/bitmap.h"
#include "platform/plain_window.h"

namespace veltrane {

// The About popup: borderless, at screen position (170, 45), 300 by 390 pixels,
// showing ABOUTBX with an "OK" button (id 401) at (110, 350). Construction
// disables the parent window; destruction enables it again, also when the window
// could not be made. OK closes it.
class AboutWindow : public PlainWindow {
  Q_OBJECT
 public:
  static constexpr int kOkButtonId = 401;

  explicit AboutWindow(Window* parent);
  ~AboutWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bitmap picture_;
};

}  // namespace veltrane
