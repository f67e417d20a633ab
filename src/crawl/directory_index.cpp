/*
 * Joins a directory and its index file into one link-style path, escaping both parts first so that
 * the only separators added or turned afterwards are real ones.
 */
#include "crawl/directory_index.h"

namespace veltrane {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool EndsInSeparator(std::string_view text) {
  return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

// Appends `text` with "%", "#", "?" and "\" written as percent escapes.
void AppendEscaped(std::string& path, std::string_view text) {
  for (const char c : text) {
    // "%" is escaped as well, or a file named "a%41" would come back as "aA" when the path is
    // decoded.
    if (c == '%' || c == '#' || c == '?' || c == '\\') {
      const auto byte = static_cast<unsigned char>(c);
      path.push_back('%');
      path.push_back(kHex[byte >> 4]);
      path.push_back(kHex[byte & 15]);
    } else {
      path.push_back(c);
    }
  }
}

}  // namespace

std::string IndexFileBelowBase(std::string_view below_base, std::string_view index) {
  std::string path;
  path.reserve(below_base.size() + index.size() + 1);
  AppendEscaped(path, below_base);
  // A trailing "\" is "%5C" by now, so only "/" counts: "docs/" gains nothing, and an empty
  // directory gets no leading slash.
  if (!path.empty() && !EndsInSeparator(path)) path.push_back('/');
  AppendEscaped(path, index);
  return path;
}

Str255 IndexPagePath(std::string_view below_base, std::string_view index) {
  std::string path = IndexFileBelowBase(below_base, index);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return Str255(path);
}

}  // namespace veltrane
