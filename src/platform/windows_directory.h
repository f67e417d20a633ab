#pragma once

#include <QString>

namespace veltrane {

// The directory where the program's own files go by default: the user's home
// directory, without a trailing separator (never empty; "/" at worst).
QString GetWindowsDirectory();

}  // namespace veltrane
