#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/command_state.h"

namespace veltrane {

// One item of a menu popup: a command (id, text with its & mnemonic, initial
// state) or a separator (id 0, empty text).
struct MenuItemTemplate {
  int Id = 0;
  QString Text;
  MenuState InitialState = MenuState::Enabled;
  // The key that chooses the command, as Qt names keys ("Ctrl+F", "Shift+F3");
  // empty for none.
  QString Shortcut;
  bool IsSeparator() const { return Id == 0 && Text.isEmpty(); }
};

// One popup of the menu bar and its items, in order.
struct MenuPopupTemplate {
  QString Text;
  std::vector<MenuItemTemplate> Items;
};

// A menu resource: the popups of a menu bar, in order.
struct MenuTemplate {
  QString Name;
  std::vector<MenuPopupTemplate> Popups;

  // Parses the JSON form {"name": ..., "popups": [{"text": ..., "items": [{"id":
  // ..., "text": ..., "state": "enabled"|"grayed"|"disabled", and "shortcut" when
  // it has one} | {"separator":
  // true}]}]}; nothing when the text is not such a document.
  static std::optional<MenuTemplate> FromJson(const QByteArray& json);
};

}  // namespace veltrane
