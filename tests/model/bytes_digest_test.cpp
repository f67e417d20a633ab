#include "model/bytes_digest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace veltrane {
namespace {

std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> Key(const BytesDigest& d) {
  return {d.Size, d.First, d.Second};
}

TEST(BytesDigest, EqualBytesGiveEqualDigests) {
  const std::string page(100000, 'x');
  EXPECT_EQ(DigestOf(page), DigestOf(std::string(page)));
  EXPECT_EQ(DigestOf(""), DigestOf(std::string()));
}

// Every one-byte change, at every place of a word and of the tail, every length, and
// bytes moved between the words and the tail give another digest.
TEST(BytesDigest, EachChangeOfAByteOrTheLengthGivesAnotherDigest) {
  std::set<std::string> texts;
  const std::string base = "<a href=\"page.html\">a page</a>\n";
  for (std::size_t length = 0; length <= base.size(); ++length) {
    const std::string text = base.substr(0, length);
    texts.insert(text);
    for (std::size_t at = 0; at < length; ++at) {
      for (const char c : {'\0', 'A', '\xff'}) {
        std::string changed = text;
        changed[at] = c;
        texts.insert(changed);
      }
    }
  }
  // Zeros of every length: the length alone tells them apart.
  for (std::size_t length = 1; length <= 40; ++length) texts.insert(std::string(length, '\0'));
  std::set<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> seen;
  for (const std::string& text : texts) seen.insert(Key(DigestOf(text)));
  EXPECT_EQ(seen.size(), texts.size());
}

TEST(BytesDigest, TheFirstAndSecondHalvesDifferForATextAndItsSwappedWords) {
  const BytesDigest ab = DigestOf("AAAAAAAABBBBBBBB");
  const BytesDigest ba = DigestOf("BBBBBBBBAAAAAAAA");
  EXPECT_NE(ab, ba);
  EXPECT_NE(ab.First, ba.First);
  EXPECT_NE(ab.Second, ba.Second);
}

}  // namespace
}  // namespace veltrane
