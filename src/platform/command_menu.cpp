/*
 * Builds the popups and actions once, in the constructor, then answers look-ups by command id or
 * popup position. A triggered action passes its id to its own copy of the dispatcher. The menu bar
 * is this object's parent and deletes it.
 */
#include "platform/command_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace veltrane {

CommandMenu::CommandMenu(QMenuBar* bar, const MenuTemplate& menu, std::function<void(int)> dispatch)
    : QObject(bar) {
  for (const MenuPopupTemplate& popup_template : menu.Popups) {
    QMenu* popup = bar->addMenu(popup_template.Text);
    popups_.push_back(popup);
    for (const MenuItemTemplate& item : popup_template.Items) {
      if (item.IsSeparator()) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(item.Text);
      action->setData(item.Id);
      if (!item.Shortcut.isEmpty()) action->setShortcut(QKeySequence(item.Shortcut));
      const int id = item.Id;
      connect(action, &QAction::triggered, this, [dispatch, id] { dispatch(id); });
      // Stored before SetState, which finds the action through this map and would otherwise drop
      // the initial state. If an id occurs twice, the later action replaces the earlier one here.
      actions_[id] = action;
      SetState(id, item.InitialState);
    }
  }
}

QAction* CommandMenu::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* CommandMenu::Popup(int position) const {
  if (position < 0 || position >= static_cast<int>(popups_.size())) return nullptr;
  return popups_[position];
}

void CommandMenu::SetState(int id, MenuState state) {
  QAction* action = Action(id);
  if (action == nullptr) return;
  // Kept beside the action because both gray states disable it alike, and State must still tell
  // them apart.
  states_[id] = state;
  action->setEnabled(state == MenuState::Enabled);
}

MenuState CommandMenu::State(int id) const {
  const auto it = states_.find(id);
  return it == states_.end() ? MenuState::Enabled : it->second;
}

}  // namespace veltrane
