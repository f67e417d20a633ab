/*
 * Adds a backslash only where the last character is not one, so "C:\site" becomes "C:\site\".
 */
#include "model/base_dir.h"

namespace veltrane {

std::string FormBaseDir(std::string_view dir) {
  std::string base(dir);
  if (base.empty() || base.back() != '\\') base.push_back('\\');
  return base;
}

}  // namespace veltrane
