#include "html5/web_file_kind.h"

#include <array>
#include <string>

#include "html5/web_url.h"
#include "model/ascii.h"
#include "model/byte_scan.h"

namespace veltrane {
namespace {

constexpr std::array<std::string_view, 4> kPageExtensions = {"htm", "html", "xhtml", "shtml"};
constexpr std::string_view kStylesheetExtension = "css";

// The last component of the file's name, as the file system gets it.
std::string LastComponent(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const std::string name = PercentDecoded(slashed);
  return name.substr(name.rfind('/') + 1);
}

// What WebFileKindOf looks for in a path, by byte.
enum class PathByte : unsigned char { Other, Dot, Slash, Escape, End };

WebFileKind KindOfExtension(std::string_view extension) {
  if (extension.size() < 3 || extension.size() > 5) return WebFileKind::Other;
  for (std::string_view page : kPageExtensions) {
    if (EqualsIgnoringAsciiCase(extension, page)) return WebFileKind::Page;
  }
  if (EqualsIgnoringAsciiCase(extension, kStylesheetExtension)) return WebFileKind::Stylesheet;
  return WebFileKind::Other;
}

}  // namespace

WebFileKind WebFileKindOf(std::string_view path) {
  static constexpr auto kBytes = [] {
    std::array<PathByte, 256> bytes{};
    bytes['.'] = PathByte::Dot;
    bytes['/'] = bytes['\\'] = PathByte::Slash;
    bytes['%'] = PathByte::Escape;
    bytes['?'] = bytes['#'] = PathByte::End;
    return bytes;
  }();
  // One pass up to the query or fragment: the last "." and the start of the last
  // component.
  std::size_t dot = std::string_view::npos;
  std::size_t component = 0;
  bool escaped = false;
  std::size_t end = 0;
  for (; end < path.size(); ++end) {
    const PathByte kind = kBytes[static_cast<unsigned char>(path[end])];
    if (kind == PathByte::Other) continue;
    if (kind == PathByte::End) break;
    if (kind == PathByte::Dot) dot = end;
    if (kind == PathByte::Slash) component = end + 1;
    if (kind == PathByte::Escape) escaped = true;
  }
  if (escaped) {
    // The last component as the file system gets it, escapes decoded.
    const std::string name = LastComponent(path.substr(0, end));
    const std::size_t decoded_dot = name.rfind('.');
    if (decoded_dot == std::string::npos) return WebFileKind::Other;
    return KindOfExtension(std::string_view(name).substr(decoded_dot + 1));
  }
  if (dot == std::string_view::npos || dot < component) return WebFileKind::Other;
  return KindOfExtension(path.substr(dot + 1, end - dot - 1));
}

}  // namespace veltrane
