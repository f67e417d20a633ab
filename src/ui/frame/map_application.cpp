/*
 * Builds the main window from the program's resources and shows it. InitMainWindow loads the
 * bitmap and the menu before making the frame; InitInstance relies on the base start and does
 * nothing more when there is no main window.
 */
#include "ui/frame/map_application.h"

#include <QWidget>

#include "platform/resources.h"
#include "ui/frame/backdrop_bitmap.h"
#include "ui/frame/main_frame.h"

namespace veltrane {

MapApplication::MapApplication() : Application(QStringLiteral("Veltrane")) {}

void MapApplication::InitMainWindow() {
  BackdropBitmap = resources::LoadBitmap(QStringLiteral("MAP"));
  const auto menu = resources::LoadMenu(QStringLiteral("MENU_1"));
  auto* frame = new MainFrame(QStringLiteral("Veltrane"), menu.value_or(MenuTemplate()));
  // Set before SetMainWindow because the frame's SetupWindow reads it; calling OpenNewMapAtStart
  // after this point changes nothing.
  frame->NewMapAtStart = new_map_at_start_;
  SetMainWindow(frame);
  // The "&Window" popup, which the Search menu of ours moves from 1 to 2.
  frame->SetChildMenuPos(2);
}

void MapApplication::InitInstance() {
  Application::InitInstance();
  Window* frame = MainWindow();
  if (frame == nullptr) return;
  frame->ShowMaximized();
  frame->RaiseOwnedPopups();
}

}  // namespace veltrane
