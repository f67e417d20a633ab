#include "report/report_text.h"

#include <gtest/gtest.h>

#include <string>

#include "report/json_reader.h"

namespace veltrane {
namespace {

TEST(IsValidUtf8, TellsWellFormedTextFromOther) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "index.htm", true},
      {"two-byte", "caf\xC3\xA9", true},
      {"four-byte", "\xF0\x9F\x9A\xB2", true},
      {"latin-1-byte", "caf\xE9", false},
      {"stray-continuation", "\x80", false},
      {"cut-sequence", "\xE2\x94", false},
      {"overlong-slash", "\xC0\xAF", false},
      {"encoded-surrogate", "\xED\xA0\x80", false},
      {"above-unicode", "\xF4\x90\x80\x80", false},
      {"nul-is-valid", std::string("a\0b", 3), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
}

// Every text written by AppendJsonText reads back byte for byte.
TEST(AppendJsonText, KeepsEveryByteAndStaysValidJson) {
  const std::string texts[] = {"plain",
                               "caf\xC3\xA9",
                               "caf\xE9",
                               "quote\" back\\slash",
                               std::string("nul\0tab\tcr\r\x7F", 12),
                               "\xFF\xFE",
                               ""};
  for (const std::string& text : texts) {
    std::string json;
    AppendJsonText(json, text);
    EXPECT_TRUE(IsValidUtf8(json)) << json;
    JsonReader reader(json);
    std::string back;
    ASSERT_TRUE(reader.ReadText(back)) << json << ": " << reader.Error();
    EXPECT_EQ(back, text) << json;
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(AppendJsonText, ATextThatIsNotUtf8BecomesABytesObject) {
  std::string valid;
  AppendJsonText(valid, "caf\xC3\xA9");
  EXPECT_EQ(valid, "\"caf\xC3\xA9\"");
  std::string invalid;
  AppendJsonText(invalid, "caf\xE9");
  EXPECT_EQ(invalid, "{\"bytes\": \"caf\\u00e9\"}");
}

TEST(AppendCsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\r\nend", "\"line\r\nend\""},
      {"lf\n", "\"lf\n\""},
      {"", ""},
      {"caf\xE9", "caf\xE9"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendCsvField(out, c.text);
    EXPECT_EQ(out, c.field) << c.text;
  }
}

TEST(AppendDotText, EscapesWhatGraphvizWouldMisread) {
  std::string out;
  AppendDotText(out, "docs\\N \"q\"\n");
  EXPECT_EQ(out, "docs\\\\N \\\"q\\\"\\\\x0a");
  std::string bytes;
  AppendDotText(bytes, "caf\xE9");
  EXPECT_EQ(bytes, "caf\\\\xe9");
  std::string entity;
  AppendDotText(entity, "a&amp;b");
  EXPECT_EQ(entity, "a&amp;amp;b");
}

}  // namespace
}  // namespace veltrane
