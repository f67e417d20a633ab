// The frame's child creation: one map window for the map the last New Map made.
#include "platform/application.h"
#include "ui/command_states.h"
#include "ui/main_frame.h"
#include "ui/map_view.h"
#include "ui/map_window.h"
#include "ui/name_text.h"
#include "ui/new_map_run_options.h"

namespace veltrane {

bool MainFrame::CreateChild() {
  if (CurrentMap == nullptr) return false;
  command_states::MapWindowOpened(*this);
  const int number = MapWindow::NextWindowNumber(*this);
  const QString title =
      CurrentMap->Root != nullptr ? NameText(CurrentMap->Root->Path.View()) : QString();
  // The window owns the map from here on; the frame keeps no pointer that would
  // dangle once the window closes.
  SiteMap* map = CurrentMap;
  CurrentMap = nullptr;
  auto* window = new MapWindow(this, title, number, map);
  window->RunOptions = NewMapRunOptions();
  window->View->SetIndexFiles(NewMapIndexFiles());
  window->Anchors = std::move(CurrentAnchors);
  Application* application = Application::Current();
  if (application != nullptr) return application->MakeWindow(window);
  if (window->Create() == kWindowOk) return true;
  delete window;
  return false;
}

}  // namespace veltrane
