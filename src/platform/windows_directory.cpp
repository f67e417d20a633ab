/*
 * Reduces the home path to a clean form, falling back to the root when it is empty.
 */
#include "platform/windows_directory.h"

#include <QDir>

namespace veltrane {

QString GetWindowsDirectory() {
  QString home = QDir::cleanPath(QDir::homePath());
  if (home.isEmpty()) home = QDir::rootPath();
  // The size test keeps a lone "/" whole.
  if (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
  return home;
}

}  // namespace veltrane
