/*
 * Checks the index of visited pages from its parts upward: the key cut from a path, the order of
 * two keys, and the binary tree grown with that order. CompareKeys and VisitedIndex are held
 * against plain models, ReferenceOrder and ReferenceTree, which are fed the same pseudo-random
 * keys. The seeds are fixed, so a failure repeats exactly. The shape of the tree is compared as
 * well as its contents, child by child.
 */
#include "model/visited_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace veltrane {
namespace {

TEST(VisitedKeyOf, EndsAtTheFirstFragmentOrQueryMarkWhereverItStands) {
  const std::string long_path = std::string(200, 'p') + "?q#f";
  const struct {
    std::string path;
    std::size_t key_length;
  } cases[] = {
      {"", 0},
      {"#top", 0},
      {"page.htm", 8},
      {"page.ht#", 7},
      {"page.htm#", 8},
      {"page.htm?x", 8},
      {"dir\\page#a?b", 8},
      {"dir\\page?a#b", 8},
      {"dir\\sub\\page.htm#end", 16},
      {"dir\\sub\\page.htm", 16},
      {"dir\\sub\\page.html", 17},
      {std::string("nul\0\0\0\0\0#x", 10), 8},
      {long_path, 200},
  };
  for (const auto& c : cases) {
    // Whichever mark comes first ends the key: "dir\page#a?b" and "dir\page?a#b" both give the 8
    // bytes "dir\page".
    EXPECT_EQ(VisitedKeyOf(c.path), c.path.substr(0, c.key_length)) << c.path;
  }
}

TEST(CompareKeys, Order) {
  struct Case {
    const char* name;
    std::string a, b;
    int sign;
  };
  // Letters compare as capitals, which places '\' (0x5C) and '_' (0x5F) after them. "dira.htm"
  // therefore precedes "dir\a.htm", since 'A' is 0x41; folding to lower case, with 'a' at 0x61,
  // would turn that round.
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
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 first.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.name;
  }
}

// The order spelled out one byte at a time, to check the word-at-a-time comparison.
int ReferenceOrder(const std::string& a, const std::string& b) {
  auto key = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Folding by hand instead of with toupper keeps the locale out of it, and bytes from 0x80 up
    // stay as they are.
    return (u >= 'a' && u <= 'z') ? u - 32 : static_cast<int>(u);
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (key(a[i]) != key(b[i])) return key(a[i]) < key(b[i]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // With an equal common start the shorter key comes first.
  return a.size() < b.size() ? -1 : 1;
}

TEST(CompareKeys, AgreesWithTheByteByByteOrder) {
  // The bytes around the letters and their high-bit twins, in keys of 0 to 20 bytes
  // that share long starts, so that words differ anywhere and in more than one byte.
  const std::string alphabet("aAzZ@[`{_\\\xe1\xc1\xfa\xda\x7f\x80\x00", 17);
  std::uint32_t state = 12345;
  // The unsigned product wraps at 32 bits, as this kind of generator needs. The upper half is used
  // because the low bits repeat after short periods.
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
  auto random_key = [&] {
    std::string key(next() % 21, 'a');
    // About two bytes in three stay 'k', which is what gives many pairs a long common start.
    for (char& c : key) c = next() % 3 == 0 ? alphabet[next() % alphabet.size()] : 'k';
    return key;
  };
  for (int i = 0; i < 200000; ++i) {
    const std::string a = random_key();
    const std::string b = random_key();
    const int order = CompareKeys(a, b);
    ASSERT_EQ((order > 0) - (order < 0), ReferenceOrder(a, b))
        << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
}

// Keys from a few bytes around the letters, the high-bit bytes and NUL, 0 to 40 bytes
// long, most of them sharing long starts, so that keys differ before, within and after
// their first 16 bytes.
std::string RandomKey(std::uint32_t& state) {
  const std::string alphabet("aAzZ@[`{_\\\xe1\xc1\x7f\x80\x00", 15);
  // state belongs to the caller, so successive calls continue one sequence instead of repeating
  // the same key.
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
  std::string key(next() % 41, 'k');
  for (char& c : key) {
    if (next() % 4 == 0) c = alphabet[next() % alphabet.size()];
  }
  return key;
}

// An unbalanced tree spelled out with the byte-by-byte order, as the index must grow.
struct ReferenceTree {
  struct Entry {
    std::string key;
    // Children are positions in entries, which stay right when the vector grows; -1 stands for no
    // child.
    int left = -1, right = -1;
  };
  std::vector<Entry> entries;
  bool Contains(const std::string& key) const {
    // An empty tree starts at -1, so the loop does not run and entries[0] is not touched.
    for (int i = entries.empty() ? -1 : 0; i >= 0;) {
      const int order = ReferenceOrder(key, entries[i].key);
      if (order == 0) return true;
      i = order < 0 ? entries[i].left : entries[i].right;
    }
    return false;
  }
  // The entry of an equal key, else -1 after adding one.
  int Insert(const std::string& key) {
    if (entries.empty()) {
      entries.push_back({key});
      return -1;
    }
    int i = 0;
    for (;;) {
      const int order = ReferenceOrder(key, entries[i].key);
      if (order == 0) return i;
      int& next = order < 0 ? entries[i].left : entries[i].right;
      if (next < 0) {
        // next refers into entries, so it must be set before push_back, which may move the
        // elements and leave the reference dangling.
        next = static_cast<int>(entries.size());
        entries.push_back({key});
        return -1;
      }
      i = next;
    }
  }
};

TEST(VisitedIndex, GrowsTheTreeTheByteByByteOrderGrows) {
  VisitedIndex index;
  ReferenceTree reference;
  std::map<const VisitedEntry*, int> number;
  std::uint32_t state = 777;
  for (int i = 0; i < 20000; ++i) {
    const std::string key = RandomKey(state);
    const bool added = reference.Insert(key) < 0;
    ASSERT_EQ(index.Insert(Str255(key), nullptr), added) << testing::PrintToString(key);
    // LastEntry is the entry just added, paired here with its position in the reference tree. Its
    // address is used as a key, so entries must not move while the index grows.
    if (added) number[index.LastEntry] = static_cast<int>(reference.entries.size()) - 1;
  }
  // Every entry has the children the reference tree gives it.
  for (const auto& [entry, n] : number) {
    const ReferenceTree::Entry& expected = reference.entries[static_cast<std::size_t>(n)];
    ASSERT_EQ(entry->Key.View(), expected.key);
    // at() throws for a child that was not recorded when it was added, so a stray entry fails the
    // test too.
    ASSERT_EQ(entry->Left ? number.at(entry->Left) : -1, expected.left);
    ASSERT_EQ(entry->Right ? number.at(entry->Right) : -1, expected.right);
  }
  for (int i = 0; i < 20000; ++i) {
    // The sequence runs on from the inserts, so these are new draws and not the stored keys
    // replayed.
    const std::string key = RandomKey(state);
    const VisitedEntry* found = index.EntryOf(key);
    const bool present = reference.Contains(key);
    ASSERT_EQ(found != nullptr, present) << testing::PrintToString(key);
    ASSERT_EQ(index.Find(key), present);
    // The stored key may differ from the one looked up in letter case, so the two are compared by
    // order and not as text.
    if (present) ASSERT_EQ(ReferenceOrder(found->Key.ToString(), key), 0);
  }
}

TEST(VisitedIndex, InsertBuildsTheUnbalancedTree) {
  VisitedIndex index;
  EXPECT_TRUE(index.Insert("a.htm", nullptr));
  EXPECT_EQ(index.RootEntry, index.LastEntry);
  EXPECT_TRUE(index.Insert("B.htm", nullptr));
  // 'B' goes to the right because 'a' counts as 'A'; by raw bytes 0x42 would go to the left of
  // 0x61.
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
  // LastEntry still names z.htm and not the entry equal to the refused key, so a caller must check
  // the result of Insert before using it.
  EXPECT_EQ(index.LastEntry, before);
  EXPECT_EQ(index.Size(), 2u);
}

TEST(VisitedIndex, DegenerateListReleasesWithoutRecursion) {
  auto index = std::make_unique<VisitedIndex>();
  for (int i = 0; i < 8000; ++i) {
    char key[16];
    // Padding to seven digits makes the keys ascend, so each goes to the right of the one before
    // and the tree becomes a list. A key with its NUL takes 13 of the 16 bytes.
    std::snprintf(key, sizeof key, "p%07d.htm", i);
    ASSERT_TRUE(index->Insert(key, nullptr));
  }
  index.reset();  // a list 8,000 entries deep
}

}  // namespace
}  // namespace veltrane
