#include "html5/srcset_urls.h"

namespace veltrane {
namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Skips the descriptors up to the comma that ends the candidate; a comma inside
// parentheses does not end it (the descriptor tokenizer of "parse a srcset attribute").
std::size_t SkipDescriptors(std::string_view text, std::size_t at) {
  // A "(" that is never closed hides the commas behind it, so the skip then runs to the end of the
  // text.
  bool in_parens = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (in_parens) {
      if (c == ')') in_parens = false;
    } else if (c == '(') {
      in_parens = true;
    } else if (c == ',') {
      return at + 1;
    }
  }
  return at;
}

}  // namespace

std::vector<std::string> SrcsetUrls(std::string_view srcset) {
  std::vector<std::string> urls;
  std::size_t at = 0;
  while (at < srcset.size()) {
    while (at < srcset.size() && (IsHtmlSpace(srcset[at]) || srcset[at] == ',')) ++at;
    if (at >= srcset.size()) break;
    const std::size_t start = at;
    while (at < srcset.size() && !IsHtmlSpace(srcset[at])) ++at;
    std::string_view url = srcset.substr(start, at - start);
    // Trailing commas already end the candidate. In "a.png, b.png 2x", skipping descriptors after
    // "a.png," would swallow "b.png 2x" as well.
    const bool ended_by_comma = !url.empty() && url.back() == ',';
    while (!url.empty() && url.back() == ',') url.remove_suffix(1);
    if (!url.empty()) urls.emplace_back(url);
    if (!ended_by_comma) at = SkipDescriptors(srcset, at);
  }
  return urls;
}

}  // namespace veltrane
