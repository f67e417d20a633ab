/*
 * Pins the exact wording of the message about a home page without links.
 */
#include "run/missing_home_page_text.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(MissingHomePageText, NamesTheFileBetweenDoubleQuotes) {
  // The base directory brings its own final backslash; no separator is added.
  EXPECT_EQ(MissingHomePageText("C:\\SITE\\", "index.htm"),
            "The file \"C:\\SITE\\index.htm\" does not exist or has no links.");
  EXPECT_EQ(MissingHomePageText("\\", ""), "The file \"\\\" does not exist or has no links.")
      << "an empty file name leaves the base directory alone";
}

}  // namespace
}  // namespace veltrane
