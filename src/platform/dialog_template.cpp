/*
 * Turns JSON into a dialog template, reading the dialog's own fields first and then its controls
 * in array order. Absent or wrongly typed fields become empty or zero, so only a few conditions
 * refuse the input: a root that is not an object, a control without a class, or a dialog without a
 * positive size.
 */
#include "platform/dialog_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace veltrane {
namespace {

QStringList StylesOf(const QJsonValue& value) {
  QStringList styles;
  for (const QJsonValue& style : value.toArray()) styles << style.toString();
  return styles;
}

QRect PlaceOf(const QJsonObject& object) {
  // A missing or non-numeric member counts as 0, so a control may end up with an empty rectangle
  // and still be accepted.
  return QRect(object.value(QLatin1String("x")).toInt(), object.value(QLatin1String("y")).toInt(),
               object.value(QLatin1String("width")).toInt(),
               object.value(QLatin1String("height")).toInt());
}

}  // namespace

std::optional<DialogTemplate> DialogTemplate::FromJson(const QByteArray& json) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  DialogTemplate dialog;
  dialog.Name = root.value(QLatin1String("name")).toString();
  dialog.Caption = root.value(QLatin1String("caption")).toString();
  dialog.Style = StylesOf(root.value(QLatin1String("style")));
  dialog.Place = PlaceOf(root);
  const QJsonObject font = root.value(QLatin1String("font")).toObject();
  dialog.FontPointSize = font.value(QLatin1String("points")).toInt();
  dialog.FontFace = font.value(QLatin1String("face")).toString();
  for (const QJsonValue& value : root.value(QLatin1String("controls")).toArray()) {
    const QJsonObject object = value.toObject();
    DialogControlTemplate control;
    control.Id = object.value(QLatin1String("id")).toInt(-1);
    control.Class = object.value(QLatin1String("class")).toString();
    control.Text = object.value(QLatin1String("text")).toString();
    control.Place = PlaceOf(object);
    control.Style = StylesOf(object.value(QLatin1String("style")));
    // One control without a class discards the whole template, including the controls already
    // read.
    if (control.Class.isEmpty()) return std::nullopt;
    dialog.Controls.push_back(control);
  }
  // A QRect is empty when its width or height is 0 or less, so leaving out "width" is enough to
  // end here.
  if (dialog.Place.isEmpty()) return std::nullopt;
  return dialog;
}

}  // namespace veltrane
