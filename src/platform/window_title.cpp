/*
 * Doubles every "[*]" for Qt and undoes it pair by pair, so a plain title comes back unchanged:
 * "a[*]" becomes "a[*][*]" and then "a[*]" again.
 */
#include "platform/window_title.h"

namespace veltrane {
namespace {

const QString kPlaceholder = QStringLiteral("[*]");
const QString kEscapedPlaceholder = QStringLiteral("[*][*]");

}  // namespace

QString EscapedWindowTitle(const QString& plain) {
  QString escaped = plain;
  return escaped.replace(kPlaceholder, kEscapedPlaceholder);
}

QString PlainWindowTitle(const QString& escaped) {
  QString plain = escaped;
  return plain.replace(kEscapedPlaceholder, kPlaceholder);
}

QString MenuTextOfWindowTitle(const QString& escaped) {
  // The title is unescaped before "&" is doubled, so "a&b[*][*]" becomes "a&&b[*]".
  return PlainWindowTitle(escaped).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace veltrane
