/*
 * Checks that a srcset value is cut into its URLs in order, with the descriptors dropped.
 */
#include "html5/srcset_urls.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

using Urls = std::vector<std::string>;

TEST(SrcsetUrls, TakesTheUrlOfEachCandidate) {
  struct Case {
    const char* name;
    const char* srcset;
    Urls urls;
  };
  // A comma ends a URL only when it trails it: "a.png,b.png" stays one URL, while "a.png,, b.png"
  // gives two. Commas inside a parenthesised descriptor do not start a new candidate.
  const Case cases[] = {
      {"widths", "a-640.png 640w, a-1280.png 1280w", {"a-640.png", "a-1280.png"}},
      {"densities-no-blank-after-comma", "a.png 1x,b.png 2x", {"a.png", "b.png"}},
      {"url-alone", "only.png", {"only.png"}},
      {"comma-inside-url", "a,b.png 2x", {"a,b.png"}},
      {"comma-without-blank-stays-in-url", "a.png,b.png", {"a.png,b.png"}},
      {"trailing-commas-end-url", "a.png,, b.png", {"a.png", "b.png"}},
      {"line-ends-and-tabs", "\n a.png\t1x ,\n\tb.png 2x\n", {"a.png", "b.png"}},
      {"parenthesised-descriptor", "a.png (x, y) 1x, b.png", {"a.png", "b.png"}},
      {"empty", "", {}},
      {"blank-and-commas", " , ,, ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SrcsetUrls(c.srcset), c.urls) << c.name;
}

}  // namespace
}  // namespace veltrane
