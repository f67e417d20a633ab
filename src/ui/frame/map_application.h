#pragma once

#include "platform/application.h"

namespace veltrane {

// The application object, named "Veltrane". Main-window creation loads the
// backdrop bitmap and makes the MainFrame with the menu MENU_1; instance start
// shows the frame maximised whatever the show command.
class MapApplication : public Application {
 public:
  MapApplication();

  void InitInstance() override;
  void InitMainWindow() override;

  // The main window opens New Map at start instead of the About window.
  void OpenNewMapAtStart() { new_map_at_start_ = true; }

 private:
  bool new_map_at_start_ = false;
};

}  // namespace veltrane
