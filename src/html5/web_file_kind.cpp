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
  // Without escapes the last component is a part of the path itself.
  std::string decoded;
  std::size_t start = cut.size();
  while (start > 0 && cut[start - 1] != '/' && cut[start - 1] != '\\') --start;
  std::string_view name = cut.substr(start);
  if (cut.find('%') != std::string_view::npos) {
    decoded = LastComponent(cut);
    name = decoded;
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return WebFileKind::Other;
  const std::string_view extension = name.substr(dot + 1);
  for (std::string_view page : kPageExtensions) {
    if (EqualsIgnoringAsciiCase(extension, page)) return WebFileKind::Page;
  }
  if (EqualsIgnoringAsciiCase(extension, kStylesheetExtension)) return WebFileKind::Stylesheet;
  return WebFileKind::Other;
}

}  // namespace veltrane
