#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "platform/command_state.h"
#include "platform/menu_template.h"

class QAction;
class QMenu;
class QMenuBar;

namespace veltrane {

// The numbered menu commands of a menu bar built from a menu template: each
// command's action found by id, its state set and read by id. Choosing a command
// calls the dispatcher with its id.
class CommandMenu : public QObject {
  Q_OBJECT
 public:
  // Fills `bar` with the popups and items of `menu` in their initial states.
  CommandMenu(QMenuBar* bar, const MenuTemplate& menu, std::function<void(int)> dispatch);

  // The action of command `id`, or null.
  QAction* Action(int id) const;
  // The popup at `position` (from 0), or null.
  QMenu* Popup(int position) const;
  // Sets the state of `id`; unknown ids are ignored.
  void SetState(int id, MenuState state);
  // The state of `id`; Enabled for unknown ids.
  MenuState State(int id) const;

 private:
  std::map<int, QAction*> actions_;
  std::map<int, MenuState> states_;
  std::vector<QMenu*> popups_;
};

}  // namespace veltrane
