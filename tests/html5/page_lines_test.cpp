#include "html5/page_lines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// The line of each offset, byte by byte: every CR, and every LF that follows no CR.
std::vector<std::uint32_t> LinesByByte(const std::string& page) {
  std::vector<std::uint32_t> lines(page.size() + 1, 1);
  for (std::size_t i = 0; i < page.size(); ++i) {
    const bool ends = page[i] == '\r' || (page[i] == '\n' && (i == 0 || page[i - 1] != '\r'));
    lines[i + 1] = lines[i] + (ends ? 1 : 0);
  }
  return lines;
}

// Asked at every offset, at every other one, and at every seventh (a CR LF split
// between two questions, or inside one run), a page gives the lines counted byte by
// byte; an offset past the end counts as the end, and an earlier offset counts again
// from the start.
TEST(PageLines, LinesAsABrowserCountsThem) {
  std::string long_page;
  for (int i = 0; i < 40; ++i) long_page += i % 3 == 0 ? "ab\r\n" : i % 3 == 1 ? "c\rd" : "\n\n\r";
  const std::string pages[] = {
      "",
      "no line end",
      "\n\nLF\n",
      "\r\nCR LF\r\n",
      "\rCR\r\rLF CR\n\r",
      "\r\r\n\n\r",
      std::string(70, 'x') + "\r" + std::string(31, 'y') + "\n" + std::string(40, 'z') + "\r\n",
      long_page,
  };
  for (const std::string& page : pages) {
    const std::vector<std::uint32_t> expected = LinesByByte(page);
    for (const std::size_t step : {1u, 2u, 7u, 33u}) {
      PageLines lines(page);
      for (std::size_t at = 0; at <= page.size(); at += step) {
        EXPECT_EQ(lines.LineAt(at), expected[at]) << page.size() << " bytes, at " << at;
      }
      EXPECT_EQ(lines.LineAt(page.size() + 5), expected.back());
      if (page.size() > 3) EXPECT_EQ(lines.LineAt(3), expected[3]);
    }
  }
}

}  // namespace
}  // namespace veltrane
