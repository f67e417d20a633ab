/*
 * Turns the JSON text of a menu resource into a MenuTemplate. FromJson walks the popups and hands
 * each entry of their item lists to ItemFrom, which in turn has StateNamed translate the state
 * word. Parsing is all or nothing: one bad item makes the whole result empty, so a caller gets a
 * complete menu or none.
 */
#include "platform/menu_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace veltrane {
namespace {

std::optional<MenuState> StateNamed(const QString& name) {
  // A missing state reads as an empty string and so means enabled; an unknown word fails the item.
  if (name.isEmpty() || name == QLatin1String("enabled")) return MenuState::Enabled;
  if (name == QLatin1String("grayed")) return MenuState::Grayed;
  if (name == QLatin1String("disabled")) return MenuState::DisabledAndGrayed;
  return std::nullopt;
}

std::optional<MenuItemTemplate> ItemFrom(const QJsonObject& object) {
  MenuItemTemplate item;
  // A separator keeps the defaults, id 0 and empty text, which IsSeparator tests; its other keys
  // are not read.
  if (object.value(QLatin1String("separator")).toBool()) return item;
  item.Id = object.value(QLatin1String("id")).toInt();
  item.Text = object.value(QLatin1String("text")).toString();
  item.Shortcut = object.value(QLatin1String("shortcut")).toString();
  const auto state = StateNamed(object.value(QLatin1String("state")).toString());
  // A missing or non-numeric id reads as 0, which is kept for separators, so a command needs a
  // nonzero id.
  if (item.Id == 0 || item.Text.isEmpty() || !state) return std::nullopt;
  item.InitialState = *state;
  return item;
}

}  // namespace

std::optional<MenuTemplate> MenuTemplate::FromJson(const QByteArray& json) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  if (!document.isObject()) return std::nullopt;
  MenuTemplate menu;
  menu.Name = document.object().value(QLatin1String("name")).toString();
  for (const QJsonValue& popup_value : document.object().value(QLatin1String("popups")).toArray()) {
    MenuPopupTemplate popup;
    popup.Text = popup_value.toObject().value(QLatin1String("text")).toString();
    for (const QJsonValue& item_value :
         popup_value.toObject().value(QLatin1String("items")).toArray()) {
      const auto item = ItemFrom(item_value.toObject());
      if (!item) return std::nullopt;
      popup.Items.push_back(*item);
    }
    menu.Popups.push_back(popup);
  }
  if (menu.Popups.empty()) return std::nullopt;
  return menu;
}

}  // namespace veltrane
