/*
 * Cuts before turning slashes; each byte gives one, so the result fits.
 */
#include "crawl/home_page_path.h"

namespace veltrane {

Str255 HomePagePath(std::string_view typed) {
  Str255 path;
  for (char c : typed.substr(0, Str255::kMaxLength)) path.Append(c == '/' ? '\\' : c);
  return path;
}

}  // namespace veltrane
