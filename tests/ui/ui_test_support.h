#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <optional>

#include "platform/application.h"
#include "platform/plain_window.h"
#include "platform/resources.h"
#include "ui/frame/about_window.h"
#include "ui/frame/command_states.h"
#include "ui/frame/main_frame.h"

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

// A main frame with `menu` (the program's own when none is given) made and shown
// as `application`'s main window, 1000 by 800, its About window closed.
inline MainFrame* ShowMainFrame(Application& application,
                                const std::optional<MenuTemplate>& menu = std::nullopt) {
  auto* frame = new MainFrame("Veltrane", menu ? *menu : *resources::LoadMenu("MENU_1"));
  application.SetMainWindow(frame);
  EXPECT_TRUE(application.MakeWindow(frame));
  frame->resize(1000, 800);
  frame->show();
  for (Window* child : frame->ChildWindows())
    if (dynamic_cast<AboutWindow*>(child) != nullptr)
      child->HandleControl(AboutWindow::kOkButtonId);
  QCoreApplication::sendPostedEvents();
  return frame;
}

}  // namespace veltrane::testing
