#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html5/html_link_collector.h"

namespace veltrane {

// Where the parse5 reference is: Node.js, the script parse5_links.mjs and the
// node_modules folder that holds parse5 (scripts/install-deps.sh puts it in the build
// folder).
struct Parse5Reference {
  std::string Node;
  std::string Script;
  std::string Modules;
};

// What one run of the script gave: the links of each page in the order given, or,
// when the script could not be run or its output not read, why (Links then empty).
struct Parse5Links {
  std::vector<HtmlLinks> Links;
  std::string Error;
};

// The links of each of `pages` as parse5's document tree gives them, by the rules
// CollectHtmlLinks takes them by: srcset, meta refresh and CSS texts split as the
// collector splits them. The pages are written to a temporary folder and read by one
// run of the script.
Parse5Links CollectHtmlLinksWithParse5(const Parse5Reference& reference,
                                       const std::vector<std::string>& pages);

// The links the script's output `records` holds, one HtmlLinks for each of its pages;
// an empty list with `error` set when the output is not what the script writes.
std::vector<HtmlLinks> LinksFromParse5Records(std::string_view records, std::string& error);

}  // namespace veltrane
