#pragma once

#include <QMdiSubWindow>

#include "platform/plain_window.h"
#include "ui/command_states.h"
#include "ui/main_frame.h"

namespace veltrane::testing {

// Stands in for a map window: an MDI child of the frame that keeps the command
// state rules a map window keeps when it opens and closes.
class StandInMapWindow : public PlainWindow {
 public:
  StandInMapWindow(MainFrame* frame, const QString& title)
      : PlainWindow(frame, title), frame_(frame) {}
  ~StandInMapWindow() override { command_states::MapWindowClosing(*frame_); }
  int Create() override {
    const int status = PlainWindow::Create();
    if (status == kWindowOk) command_states::MapWindowOpened(*frame_);
    return status;
  }

 private:
  MainFrame* frame_;
};

}  // namespace veltrane::testing
