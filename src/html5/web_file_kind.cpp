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

}  // namespace

WebFileKind WebFileKindOf(std::string_view path) {
  const std::string_view cut = BeforeQueryOrFragment(path);
  std::string decoded;
  std::string_view name = cut;
  if (cut.find('%') != std::string_view::npos) {
    decoded = LastComponent(cut);
    name = decoded;
  }
  // Without escapes the last component is a part of the path itself: its extension
  // follows the last "." after the last "/" or "\\".
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] != '.' && name[start - 1] != '/' && name[start - 1] != '\\') {
    --start;
  }
  if (start == 0 || name[start - 1] != '.') return WebFileKind::Other;
  const std::string_view extension = name.substr(start);
  if (extension.size() < 3 || extension.size() > 5) return WebFileKind::Other;
  for (std::string_view page : kPageExtensions) {
    if (EqualsIgnoringAsciiCase(extension, page)) return WebFileKind::Page;
  }
  if (EqualsIgnoringAsciiCase(extension, kStylesheetExtension)) return WebFileKind::Stylesheet;
  return WebFileKind::Other;
}

}  // namespace veltrane
