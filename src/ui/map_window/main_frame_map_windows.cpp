// The frame's map windows: their creation and closing, the active one, and the
// commands that look at it through the find box and the Problems window.
#include <QMdiSubWindow>

#include "platform/application.h"
#include "platform/beep.h"
#include "platform/mdi_client.h"
#include "ui/frame/command_states.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/find_box.h"
#include "ui/map_window/map_view.h"
#include "ui/map_window/map_window.h"
#include "ui/map_window/problems_window.h"
#include "ui/shared/name_text.h"

namespace veltrane {

bool MainFrame::CreateChild(std::unique_ptr<SiteMap> map, MapWindowExtras extras) {
  // A null map is refused before any state changes.
  if (map == nullptr) return false;
  command_states::MapWindowOpened(*this);
  const int number = MapWindow::NextWindowNumber(*this);
  // The title must be read here, because the map is moved into the window on the next line. A map
  // without a root gets an empty title.
  const QString title = map->Root != nullptr ? NameText(map->Root->Path.View()) : QString();
  auto* window = new MapWindow(*this, title, number, std::move(map));
  window->RunOptions = std::move(extras.RunOptions);
  window->View->SetIndexFiles(std::move(extras.IndexFiles));
  window->Anchors = std::move(extras.Anchors);
  Application* application = Application::Current();
  // With an application object, MakeWindow takes over the window and its result is returned as it
  // is. Without one, the window is created here and deleted here when Create fails.
  if (application != nullptr) return application->MakeWindow(window);
  if (window->Create() == kWindowOk) return true;
  delete window;
  return false;
}

void MainFrame::MapWindowClosing() {
  if (!command_states::MapWindowClosing(*this)) return;
  if (FindBox* box = FindBox::Of(*this)) box->hide();
}

MapWindow* MainFrame::ActiveMapWindow() const {
  // currentSubWindow still names the last active subwindow while another top-level window, such as
  // the find box, has the activation; activeSubWindow would give null then.
  const QMdiSubWindow* sub =
      ClientWindow() != nullptr ? ClientWindow()->currentSubWindow() : nullptr;
  // A current subwindow that holds another kind of window also gives null, which callers treat as
  // no map.
  return sub != nullptr ? dynamic_cast<MapWindow*>(WindowOf(sub->widget())) : nullptr;
}

SearchOutcome MainFrame::FindInActiveMap(const MapSearch& search, SearchDirection direction) {
  MapWindow* window = ActiveMapWindow();
  return window != nullptr ? window->Find(search, direction) : SearchOutcome::NotFound;
}

void MainFrame::ShowFindBox() {
  if (ActiveMapWindow() != nullptr) FindBox::ShowFor(*this);
}

void MainFrame::RepeatSearch(SearchDirection direction) {
  if (ActiveMapWindow() == nullptr) return;
  if (LastSearch.Text.isEmpty()) {
    FindBox::ShowFor(*this);
    return;
  }
  // A visible box reports each outcome itself. Without one, only a failed search beeps; a search
  // that wrapped round gives no sign but the marked line.
  const SearchOutcome outcome = FindInActiveMap(LastSearch, direction);
  FindBox* box = FindBox::Of(*this);
  if (box != nullptr && box->isVisible())
    box->ShowOutcome(outcome, direction);
  else if (outcome == SearchOutcome::NotFound)
    Beep();
}

void MainFrame::ShowProblems() {
  if (ActiveMapWindow() != nullptr) ProblemsWindow::ShowFor(*this);
}

}  // namespace veltrane
