#include "crawl/index_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

// An index file names an entry of the directory itself: whatever could name
// another place (a separator, a dot segment) or no entry at all is refused.
TEST(IndexFileNames, OnlyPlainFileNamesAreTaken) {
  const struct {
    const char* name;
    std::string list;
    bool taken;
    std::vector<std::string> names;
  } cases[] = {
      {"plain-names", "index.html,index.htm", true, {"index.html", "index.htm"}},
      {"empty-names-left-out", ",a.htm,,", true, {"a.htm"}},
      {"none", "", true, {}},
      {"dots-inside-a-name", "..index.htm,a..htm", true, {"..index.htm", "a..htm"}},
      {"slash", "a/index.htm", false, {"kept"}},
      {"backslash", "index.htm,..\\..\\index.htm", false, {"kept"}},
      {"dot", ".", false, {"kept"}},
      {"dot-dot", "a.htm,..", false, {"kept"}},
      {"nul", std::string("a\0b", 3), false, {"kept"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names{"kept"};
    std::string error;
    EXPECT_EQ(ParseIndexFileList(c.list, names, error), c.taken) << error;
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(error.empty(), c.taken);
  }
  EXPECT_EQ(IndexFileNameProblem("index.htm"), "");
  EXPECT_NE(IndexFileNameProblem(""), "");
}

}  // namespace
}  // namespace veltrane
