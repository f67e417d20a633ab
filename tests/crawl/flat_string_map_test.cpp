/*
 * Checks how FlatStringMap stores and finds byte-string keys: exact matching, overwriting, growth
 * and the length limit. Each test fills a map of its own and reads it back through Find, which
 * returns a pointer to the value or null. Near misses are looked up as well, so a match on part of
 * a key would fail.
 */
#include "crawl/flat_string_map.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(FlatStringMap, FindsWhatWasInsertedByExactBytes) {
  FlatStringMap<int> map;
  EXPECT_EQ(map.Find("index.htm"), nullptr) << "empty";
  map.Insert("index.htm", 1);
  map.Insert("INDEX.HTM", 2);
  map.Insert("", 3);
  // The explicit length keeps all three bytes; built from the bare literal, the string would end
  // at the NUL and be the key "a".
  map.Insert(std::string("a\0b", 3), 4);
  ASSERT_NE(map.Find("index.htm"), nullptr);
  EXPECT_EQ(*map.Find("index.htm"), 1);
  EXPECT_EQ(*map.Find("INDEX.HTM"), 2) << "letter case counts";
  EXPECT_EQ(*map.Find(""), 3);
  EXPECT_EQ(*map.Find(std::string("a\0b", 3)), 4);
  EXPECT_EQ(map.Find("a"), nullptr) << "a NUL byte is part of the key";
  EXPECT_EQ(map.Find("index.ht"), nullptr);
  EXPECT_EQ(map.Size(), 4u);
}

TEST(FlatStringMap, KeysKeptInTheirSlotAndOutside) {
  // Short keys live in their slot, longer ones in the block of keys: both are found,
  // and a key that begins another is a key of its own.
  FlatStringMap<bool> map;
  // Values alternate with the length, so a lookup that landed on a key one byte longer or shorter
  // would return the wrong bool.
  for (std::size_t length = 20; length <= 25; ++length) map.Insert(std::string(length, 'k'), length % 2 == 0);
  for (std::size_t length = 20; length <= 25; ++length) {
    const bool* value = map.Find(std::string(length, 'k'));
    ASSERT_NE(value, nullptr) << length;
    EXPECT_EQ(*value, length % 2 == 0) << length;
  }
  EXPECT_EQ(map.Find(std::string(26, 'k')), nullptr);
  EXPECT_EQ(map.Find(std::string(19, 'k')), nullptr);
}

TEST(FlatStringMap, InsertOfAPresentKeySetsItsValue) {
  FlatStringMap<bool> map;
  map.Insert("a.htm", false);
  map.Insert("a.htm", true);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_TRUE(*map.Find("a.htm"));
}

TEST(FlatStringMap, KeepsEveryKeyWhileItGrows) {
  // Keys that share a long start, as the names of one site do.
  FlatStringMap<int> map;
  const std::string base(200, 'd');
  // Keys run from 201 to 205 bytes, about 4 MB in total, and differ only in their last digits.
  for (int i = 0; i < 20000; ++i) map.Insert(base + std::to_string(i), i);
  EXPECT_EQ(map.Size(), 20000u);
  for (int i = 0; i < 20000; ++i) {
    const int* value = map.Find(base + std::to_string(i));
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(*value, i);
  }
  EXPECT_EQ(map.Find(base + "20000"), nullptr);
}

TEST(FlatStringMap, OverlongKeyIsNotKept) {
  FlatStringMap<int> map;
  const std::string overlong(FlatStringMap<int>::kMaxKeyLength + 1, 'x');
  map.Insert(overlong, 1);
  EXPECT_EQ(map.Find(overlong), nullptr);
  EXPECT_EQ(map.Size(), 0u);
  const std::string longest(FlatStringMap<int>::kMaxKeyLength, 'x');
  // The limit is inclusive: one byte less than the refused key, and it is stored.
  map.Insert(longest, 2);
  EXPECT_EQ(*map.Find(longest), 2);
}

}  // namespace
}  // namespace veltrane
