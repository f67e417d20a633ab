#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "html5/html_links.h"

namespace veltrane::testing {

// The texts of the links, in their order.
inline std::vector<std::string> UrlsOf(const HtmlLinks& links) {
  std::vector<std::string> urls;
  for (const HtmlLink& link : links.Links()) urls.emplace_back(link.Url);
  return urls;
}

// The lines of the links, in their order.
inline std::vector<std::uint32_t> LinesOf(const HtmlLinks& links) {
  std::vector<std::uint32_t> lines;
  for (const HtmlLink& link : links.Links()) lines.push_back(link.Line);
  return lines;
}

// The places of the links to stylesheets among the links.
inline std::vector<std::size_t> StylesheetPlacesOf(const HtmlLinks& links) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < links.Size(); ++i) {
    if (links[i].Stylesheet) places.push_back(i);
  }
  return places;
}

}  // namespace veltrane::testing
