/*
 * Tells pages and stylesheets from other files by name alone, without opening anything. The path
 * is reduced to its decoded last component, and the text after that component's last dot is
 * compared with the known extensions, which are listed in lower case.
 */
#include "html5/web_file_kind.h"

#include <array>
#include <string>

#include "html5/web_url.h"

namespace veltrane {
namespace {

constexpr std::array<std::string_view, 4> kPageExtensions = {"htm", "html", "xhtml", "shtml"};
constexpr std::string_view kStylesheetExtension = "css";

bool IsWordIgnoringCase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] | 0x20) : text[i];
    if (c != lower_word[i]) return false;
  }
  return true;
}

// The last component of the file's name, as the file system gets it.
std::string LastComponent(std::string_view path) {
  // The cut comes before the decoding, so an encoded "%23" or "%3F" stays part of the name instead
  // of ending it.
  path = path.substr(0, path.find_first_of("#?"));
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const std::string name = PercentDecoded(slashed);
  // An encoded slash separates too: "a%2Fb.htm" gives "b.htm". Without a "/", rfind gives npos,
  // and npos + 1 wraps to 0, which keeps the whole name.
  return name.substr(name.rfind('/') + 1);
}

}  // namespace

WebFileKind WebFileKindOf(std::string_view path) {
  const std::string name = LastComponent(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return WebFileKind::Other;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  for (std::string_view page : kPageExtensions) {
    if (IsWordIgnoringCase(extension, page)) return WebFileKind::Page;
  }
  if (IsWordIgnoringCase(extension, kStylesheetExtension)) return WebFileKind::Stylesheet;
  return WebFileKind::Other;
}

}  // namespace veltrane
