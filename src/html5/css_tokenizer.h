#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// A file that a stylesheet makes the browser fetch: the target of a url(), or of an
// @import, which is a stylesheet itself.
struct CssReference {
  std::string Url;  // escapes decoded
  bool Import = false;
  // Where the url() or the string that names it starts in the text.
  std::size_t Offset = 0;
};

// The references of the stylesheet text `css` in their order, read as the CSS
// tokenizer reads it (comments, strings, url() and at-keywords; every other token
// only as far as needed not to mistake it): a url(), quoted or not, and a string or
// url() right after @import. Nothing comes from comments, from strings elsewhere,
// from a string cut by a line end, from an unquoted url() that the tokenizer finds
// bad (a quote, "(", an inner blank or a control in it), from an empty target, or
// from the name of an @namespace. Escapes are decoded (a NUL or a code point that is
// no character becomes U+FFFD); bytes that are not ASCII are kept as they are. Serves
// the text of a <style> element and of a style attribute as well.
std::vector<CssReference> CssReferences(std::string_view css);

}  // namespace veltrane
