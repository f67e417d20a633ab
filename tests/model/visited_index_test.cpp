#include "model/visited_index.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(CompareKeys, Order) {
  struct Case {
    const char* name;
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"letter-case-ignored", "Index.htm", "INDEX.HTM", 0},
      {"backslash-after-capitals", "dira.htm", "dir\\a.htm", -1},
      {"prefix-first", "page.htm", "page.html", -1},
      {"underscore-after-letters", "z", "_", -1},
      {"high-bytes-unsigned", "\xe9", "z", 1},
      {"empty-first", "", "a", -1},
  };
  for (const Case& c : cases) {
    const int order = CompareKeys(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.name;
  }
}

TEST(VisitedIndex, InsertBuildsTheUnbalancedTree) {
  VisitedIndex index;
  EXPECT_TRUE(index.Insert("a.htm", nullptr));
  EXPECT_EQ(index.RootEntry, index.LastEntry);
  EXPECT_TRUE(index.Insert("B.htm", nullptr));
  ASSERT_NE(index.RootEntry->Right, nullptr);
  EXPECT_EQ(index.RootEntry->Right->Key, "B.htm");
  EXPECT_TRUE(index.Find("b.htm"));

  VisitedIndex other;
  other.Insert("b.htm", nullptr);
  other.Insert("A.htm", nullptr);
  ASSERT_NE(other.RootEntry->Left, nullptr);
  EXPECT_EQ(other.RootEntry->Left->Key, "A.htm");
}

TEST(VisitedIndex, EqualKeyIsRefusedAndLastEntryKept) {
  VisitedIndex index;
  EXPECT_TRUE(index.Insert("Index.htm", nullptr));
  EXPECT_TRUE(index.Insert("z.htm", nullptr));
  VisitedEntry* before = index.LastEntry;
  EXPECT_FALSE(index.Insert("INDEX.HTM", nullptr));
  EXPECT_EQ(index.LastEntry, before);
  EXPECT_EQ(index.Size(), 2u);
}

TEST(VisitedIndex, DegenerateListReleasesWithoutRecursion) {
  auto index = std::make_unique<VisitedIndex>();
  for (int i = 0; i < 8000; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "p%07d.htm", i);
    ASSERT_TRUE(index->Insert(key, nullptr));
  }
  index.reset();  // a list 8,000 entries deep
}

}  // namespace
}  // namespace veltrane
