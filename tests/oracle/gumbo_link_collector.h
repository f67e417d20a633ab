#pragma once

#include <string_view>

#include "html5/html_link_collector.h"

namespace veltrane {

// The links of `html` as gumbo's document tree gives them, walked in tree order:
// the reading --html5 had before it tokenized pages itself, kept as a reference for
// the tests and benchmarks. It takes what CollectHtmlLinks takes, by the same rules;
// where gumbo's tree and the HTML standard's tokenizer part, see
// documented_differences.h. Bytes that are not UTF-8 are kept as CollectHtmlLinks
// keeps them.
HtmlLinks CollectHtmlLinksWithGumbo(std::string_view html);

}  // namespace veltrane
