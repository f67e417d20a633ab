/*
 * Checks FormBaseDir against a table of directories: a backslash is added unless the text already
 * ends in one, and the rest of the text, blanks and slashes included, stays as it is.
 */
#include "model/base_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(FormBaseDir, AddsAFinalBackslashUnlessThereIsOne) {
  const struct {
    const char* name;
    const char* dir;
    const char* base_dir;
  } cases[] = {
      {"empty", "", "\\"},
      {"plain", "site", "site\\"},
      {"final-backslash", "site\\", "site\\"},
      {"final-slash-is-no-separator", "site/", "site/\\"},
      {"absolute-with-final-slash", "/home/me/site/", "/home/me/site/\\"},
      {"blanks-not-trimmed", " site ", " site \\"},
      {"blanks-around-a-drive-path", " C:\\SITE ", " C:\\SITE \\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormBaseDir(c.dir), c.base_dir) << c.name;
  // The result is 301 bytes long, past the 255 at which a Str255 cuts.
  EXPECT_EQ(FormBaseDir(std::string(300, 'd')), std::string(300, 'd') + "\\") << "no cut";
}

}  // namespace
}  // namespace veltrane
