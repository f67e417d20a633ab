#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "../crawl/crawl_test_support.h"

namespace veltrane::testing {

// `number` in decimal with leading zeros to `width` digits.
inline std::string Digits(std::size_t number, std::size_t width) {
  std::string text = std::to_string(number);
  return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// The name of page `page` of a generated site, from the site's root: "index.htm"
// for page 0, "d001/p00123.htm" for the others, a hundred to a directory.
inline std::string GeneratedPagePath(std::size_t page) {
  if (page == 0) return "index.htm";
  return "d" + Digits(page / 100, 3) + "/p" + Digits(page, 5) + ".htm";
}

// Writes a site of `pages` small pages into `site`. Every page links to
// `links_per_page` pages drawn at random (seeded, so the same seed gives the same
// site), to an image that exists, to a page that does not and to another host,
// with some plain text between the links. The home page starts with
// `home_page_lead` bytes of plain text, then also links to pages 1 to 5.
inline void WriteGeneratedSite(const TempSite& site, std::size_t pages,
                               std::size_t home_page_lead = 0, std::size_t links_per_page = 3,
                               std::uint32_t seed = 1) {
  std::mt19937 random(seed);
  site.Write("logo.gif", "GIF89a");
  std::string html;
  for (std::size_t page = 0; page < pages; ++page) {
    html = "<HTML><BODY><H1>Page</H1>";
    auto link = [&html](const std::string& target) {
      html += "Some words about the next page. <A HREF=\"" + target + "\">next</A>\n";
    };
    if (page == 0) html += std::string(home_page_lead, 't');
    if (page == 0)
      for (std::size_t first = 1; first <= 5 && first < pages; ++first)
        link("/" + GeneratedPagePath(first));
    for (std::size_t i = 0; i < links_per_page; ++i)
      link("/" + GeneratedPagePath(1 + random() % (pages - 1)));
    html += "<IMG SRC=\"/logo.gif\">";
    link("/gone/p" + std::to_string(page) + ".htm");
    link("http://elsewhere.org/p" + std::to_string(page) + ".htm");
    html += "</BODY></HTML>\n";
    site.Write(GeneratedPagePath(page), html);
  }
}

}  // namespace veltrane::testing
