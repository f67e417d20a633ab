#include "crawl/directory_index.h"

namespace veltrane {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool EndsInSeparator(std::string_view text) {
  return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

}  // namespace

std::string IndexFileBelowBase(std::string_view below_base, std::string_view index) {
  std::string path;
  path.reserve(below_base.size() + index.size() + 1);
  for (const char c : below_base) {
    if (c == '%' || c == '#' || c == '?' || c == '\\') {
      const auto byte = static_cast<unsigned char>(c);
      path.push_back('%');
      path.push_back(kHex[byte >> 4]);
      path.push_back(kHex[byte & 15]);
    } else {
      path.push_back(c);
    }
  }
  if (!path.empty() && !EndsInSeparator(path)) path.push_back('/');
  path.append(index);
  return path;
}

Str255 IndexPagePath(const Str255& path, std::string_view index) {
  std::string_view directory = path.View();
  directory = directory.substr(0, directory.find_first_of("#?"));
  Str255 page(directory);
  if (!directory.empty() && !EndsInSeparator(directory)) page.Append('\\');
  page.Append(index);
  return page;
}

}  // namespace veltrane
