/*
 * Checks how text gets into JSON, CSV and DOT output when it holds bytes that the format gives a
 * meaning to or that are not UTF-8. The JSON tests write a text, read it back with JsonReader and
 * compare the bytes, so writer and reader have to agree; one test also fixes the exact output. The
 * scan test varies length and position, while the CSV and DOT tests compare with literal results.
 */
#include "report/report_text.h"

#include <gtest/gtest.h>

#include <string>

#include "model/valid_utf8.h"
#include "report/json_reader.h"

namespace veltrane {
namespace {

// Every text written by AppendJsonText reads back byte for byte.
TEST(AppendJsonText, KeepsEveryByteAndStaysValidJson) {
  // The explicit length of 12 keeps the bytes after the NUL; without it the string would end at
  // "nul".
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

// The scans read eight bytes at a time: one byte that matters, at every place of
// texts of every length around the word size, is found and handled.
TEST(TextScans, FindTheOneByteThatMattersAtEveryPlace) {
  struct Case {
    const char* name;
    std::string byte;
    bool plain_json;
    bool csv_quotes;
    bool utf8;
  };
  const Case cases[] = {
      {"quote", "\"", false, true, true},
      {"backslash", "\\", false, false, true},
      {"comma", ",", true, true, true},
      {"cr", "\r", false, true, true},
      {"lf", "\n", false, true, true},
      {"unit-separator", "\x1F", false, false, true},
      {"delete", "\x7F", false, false, true},
      {"latin-1-byte", "\xE9", false, false, false},
      {"two-byte-utf8", "\xC3\xA9", false, false, true},
  };
  for (const Case& c : cases) {
    for (std::size_t length = 0; length <= 24; ++length) {
      // With at == length the byte comes last, and with length 0 it stands alone.
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, 'a');
        text.insert(at, c.byte);
        const std::string where = std::string(c.name) + " at " + std::to_string(at) + " of " +
                                  std::to_string(text.size());
        // The result is the length of the front part that needs no escaping: a backslash at 3 in a
        // text of 10 bytes gives 3, a comma there gives 10.
        EXPECT_EQ(PlainJsonLength(text), c.plain_json ? text.size() : at) << where;
        EXPECT_EQ(NeedsCsvQuotes(text), c.csv_quotes) << where;
        EXPECT_EQ(IsValidUtf8(text), c.utf8) << where;
        // The buffer starts as filler; the resize to the returned end leaves only the written text
        // for the reader.
        std::string json(JsonTextBound(text.size()) + 1, '#');
        const char* end = WriteJsonText(&json[0], text);
        ASSERT_LE(end, json.data() + JsonTextBound(text.size())) << where;
        json.resize(static_cast<std::size_t>(end - json.data()));
        JsonReader reader(json);
        std::string back;
        ASSERT_TRUE(reader.ReadText(back)) << where << ": " << json;
        EXPECT_EQ(back, text) << where;
      }
    }
  }
}

// A comma, a quote or a line break puts the field in quotes, and quotes inside it are doubled. An
// empty text and a byte that is not UTF-8 go out unchanged.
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

// A backslash is doubled, or Graphviz would replace \N by the node's name. A newline comes out as
// a doubled backslash and x0a, which is drawn as the visible text \x0a. The ampersand is escaped
// too, so that an entity in the text is shown literally.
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
