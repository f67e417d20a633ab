/*
 * Checks Str255 against std::string, which holds the expected bytes while View() gives the actual
 * ones. A text ends at 255 bytes and the excess is dropped without an error. Short texts lie
 * inside the object and longer ones on the heap, so copies, swaps and appends are tried on both
 * sides of that border.
 */
#include "model/str255.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

TEST(Str255, AssignCutsAt255) {
  const std::string long_text(300, 'x');
  Str255 s(long_text);
  EXPECT_EQ(s.Length(), 255u);
  EXPECT_EQ(s.View(), long_text.substr(0, 255));
}

TEST(Str255, AppendDropsBytesOnceFull) {
  Str255 s;
  for (int i = 0; i < 300; ++i) s.Append(static_cast<char>('a' + i % 26));
  EXPECT_EQ(s.Length(), 255u);
  // Index 254 is the last byte kept: 254 % 26 is 20, so it is 'u'. Later appends must not
  // overwrite it.
  EXPECT_EQ(s[254], static_cast<char>('a' + 254 % 26));
  s.Append("more");
  EXPECT_EQ(s.Length(), 255u);
}

TEST(Str255, KeepsEveryByteAcrossInlineAndHeap) {
  // The explicit length is needed because a plain C string would end at the zero byte after 'a'.
  const std::string bytes("a\0b\xff", 4);
  Str255 s(bytes);
  EXPECT_EQ(s.View(), bytes);
  std::string grown = bytes;
  // Grows the text from 4 to 44 bytes, passing the 22 that fit inline on the nineteenth append.
  for (int i = 0; i < 40; ++i) {
    s.Append(static_cast<char>(i));
    grown.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(s.View(), grown);
  // Copied before the move, so the comparison below never has to read the moved-from s.
  Str255 copy = s;
  Str255 moved = std::move(s);
  EXPECT_EQ(copy, moved);
  copy = "short";
  EXPECT_EQ(copy.View(), "short");
}

TEST(Str255, CopiesAreIndependentInlineAndOnTheHeap) {
  // Texts that fit inline (22 bytes), that just do not, and long ones, each way round.
  const std::vector<std::string> texts = {"", "index.htm", std::string(22, 'i'),
                                          std::string(23, 'h'), std::string(200, 'l')};
  for (const std::string& from : texts) {
    for (const std::string& to : texts) {
      const Str255 source(from);
      Str255 assigned(to);
      assigned = source;
      Str255 constructed(source);
      EXPECT_EQ(assigned.View(), from) << to.size() << " <- " << from.size();
      EXPECT_EQ(constructed.View(), from);
      // Appending to the copies would show up in source if they shared its heap bytes.
      assigned.Append('x');
      constructed.Append('y');
      EXPECT_EQ(source.View(), from) << "a copy changed its source";
      EXPECT_EQ(assigned.View(), from + "x");
    }
  }
}

TEST(Str255, SwapExchangesTextsInlineAndOnTheHeap) {
  const std::vector<std::string> texts = {"", "index.htm", std::string(22, 'i'),
                                          std::string(23, 'h'), std::string(200, 'l')};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      Str255 first(a);
      Str255 second(b);
      first.Swap(second);
      EXPECT_EQ(first.View(), b) << a.size() << " <-> " << b.size();
      EXPECT_EQ(second.View(), a);
      // Changing one side after the swap reveals a buffer that both objects still point to.
      first.Append('x');
      EXPECT_EQ(second.View(), a) << "the two share no bytes";
      EXPECT_EQ(first.View(), (b + "x").substr(0, Str255::kMaxLength));
    }
  }
}

TEST(Str255, AssignFromItselfAndAppendOfItself) {
  Str255 s(std::string(40, 'q'));
  // The right side is a view into s itself, so the assignment must cope with source and target
  // overlapping.
  s = s.View().substr(5);
  EXPECT_EQ(s.View(), std::string(35, 'q'));
  // Growing from 35 to 70 bytes may need a new buffer; releasing the old one before copying would
  // leave the appended view dangling.
  s.Append(s.View());
  EXPECT_EQ(s.View(), std::string(70, 'q'));
}

}  // namespace
}  // namespace veltrane
