#pragma once

#include <string_view>

#include "html5/html_link_collector.h"

namespace veltrane::bench {

// The same links as CollectHtmlLinks, found with libxml2's HTML parser instead of
// gumbo; only for comparing the two parsers' speed and results.
HtmlLinks CollectHtmlLinksWithLibxml2(std::string_view html);

}  // namespace veltrane::bench
