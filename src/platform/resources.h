#pragma once

#include <QIcon>
#include <QString>
#include <optional>

#include "platform/bitmap.h"
#include "platform/dialog_template.h"
#include "platform/menu_template.h"

namespace veltrane {

// The program's resources (bitmaps, icons, menus, dialog templates), found by
// name without regard to letter case: "Main_ICO" finds MAIN_ICO.
namespace resources {

enum class Kind { Bitmap, Icon, Menu, Dialog };

// The Qt resource path of resource `name` of `kind`, or an empty text when the
// program has no such resource.
QString PathOf(Kind kind, const QString& name);

// The bitmap `name`; a null bitmap (with that name) when there is none.
Bitmap LoadBitmap(const QString& name);
// The icon `name`; a null icon when there is none.
QIcon LoadIcon(const QString& name);
// The menu or dialog template `name`; nothing when there is none or it is malformed.
std::optional<MenuTemplate> LoadMenu(const QString& name);
std::optional<DialogTemplate> LoadDialog(const QString& name);

}  // namespace resources
}  // namespace veltrane
