#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace veltrane {

// One control of a dialog template: id (-1 for labels), class ("edit", "button"
// or "static"; a "button" with BS_AUTOCHECKBOX is a check box), text, place in dialog units and
// style names ("WS_TABSTOP", "BS_DEFPUSHBUTTON", ...).
struct DialogControlTemplate {
  int Id = -1;
  QString Class;
  QString Text;
  QRect Place;  // dialog units
  QStringList Style;
  bool HasStyle(const QString& style) const { return Style.contains(style); }
};

// A dialog resource: caption, style names, place in dialog units, font (point
// size and face) and its controls in template order, which is the tab order.
struct DialogTemplate {
  QString Name;
  QString Caption;
  QStringList Style;
  QRect Place;  // dialog units
  int FontPointSize = 0;
  QString FontFace;
  std::vector<DialogControlTemplate> Controls;

  // Parses the JSON form {"name", "caption", "style": [...], "x", "y", "width",
  // "height", "font": {"points", "face"}, "controls": [{"id", "class", "text",
  // "x", "y", "width", "height", "style": [...]}]}; nothing when malformed.
  static std::optional<DialogTemplate> FromJson(const QByteArray& json);
};

}  // namespace veltrane
