// Feeds arbitrary bytes to the CSS tokenizer as a stylesheet and writes every
// reference it finds back as CSS of its own, the targets escaped (quoted and not,
// in turn): read again, that text must give the very same references. An escape
// decoded wrongly, a target cut short or run on, or an @import lost fails here.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "html5/css_tokenizer.h"

namespace veltrane::fuzz {
namespace {

bool IsPlain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '/' || c >= 0x80;
}

// `url` escaped for a quoted string (`quoted`) or an unquoted url(): every ASCII byte
// that is not plain as a hex escape and its closing blank.
std::string Escaped(const std::string& url, bool quoted) {
  std::string out;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    const bool keep =
        IsPlain(byte) || (quoted && byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7F);
    if (keep) {
      out.push_back(c);
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%x ", byte);
    out += escape;
  }
  return out;
}

std::string Written(const std::vector<CssReference>& references) {
  std::string css;
  for (std::size_t i = 0; i < references.size(); ++i) {
    const bool quoted = i % 2 == 0;
    std::string target =
        quoted ? "\"" + Escaped(references[i].Url, true) + "\"" : Escaped(references[i].Url, false);
    // A string alone is a target after @import only.
    if (!quoted || !references[i].Import) target = "url(" + target + ")";
    css += references[i].Import ? "@import " + target + ";\n" : "a{b:" + target + "}\n";
  }
  return css;
}

bool Same(const std::vector<CssReference>& a, const std::vector<CssReference>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Url != b[i].Url || a[i].Import != b[i].Import) return false;
  }
  return true;
}

}  // namespace
}  // namespace veltrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  const std::string css(reinterpret_cast<const char*>(data), size);
  std::vector<CssReference> found = CssReferences(css);
  for (CssReference& reference : found) {
    if (reference.Url.empty()) std::abort();
  }
  std::vector<CssReference> again = CssReferences(veltrane::fuzz::Written(found));
  if (!veltrane::fuzz::Same(found, again)) std::abort();
  return 0;
}
