/*
 * Runs IsValidUtf8 over a table of short byte strings, well-formed and malformed, and compares
 * each answer with the expected one.
 */
#include "model/valid_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(IsValidUtf8, TellsWellFormedTextFromOther) {
  struct Case {
    const char* name;
    // A std::string keeps its own length, so a text can hold a NUL.
    std::string text;
    bool valid;
  };
  // In "abcdefg\xC3\xA9" the two-byte sequence takes bytes eight and nine, so a check that reads
  // eight bytes at a time would meet it split.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "index.htm", true},
      {"two-byte", "caf\xC3\xA9", true},
      {"four-byte", "\xF0\x9F\x9A\xB2", true},
      {"latin-1-byte", "caf\xE9", false},
      {"stray-continuation", "\x80", false},
      {"cut-sequence", "\xE2\x94", false},
      {"overlong-slash", "\xC0\xAF", false},
      {"overlong-two-byte-lead-c1", "\xC1\xBF", false},
      {"lead-above-f4", "\xF5\x80\x80\x80", false},
      {"bad-byte-after-eight-ascii", "abcdefgh\xFF", false},
      {"sequence-across-eight-byte-word", "abcdefg\xC3\xA9", true},
      {"encoded-surrogate", "\xED\xA0\x80", false},
      {"above-unicode", "\xF4\x90\x80\x80", false},
      {"nul-is-valid", std::string("a\0b", 3), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
}

}  // namespace
}  // namespace veltrane
