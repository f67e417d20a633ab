/*
 * Drives JsonReader as a pull parser: BeginObject, then NextMember until it returns false, with
 * each value read or skipped before the next member is asked for. The loop may end at the closing
 * brace or at an error, so Failed has to be asked afterwards.
 */
#include "report/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(JsonReader, ReadsMembersAndSkipsWhatItDoesNotKnow) {
  JsonReader reader(R"( {"skip": {"a": [1, -2.5e3, true, false, null, "x\"y"]},
                         "n": 42, "t": "a\u00e9\ud83d\udeb2", "b": {"bytes": "\u00ff"}} )");
  ASSERT_TRUE(reader.BeginObject());
  std::string key;
  std::int64_t n = 0;
  std::string t;
  std::string b;
  while (reader.NextMember(key)) {
    if (key == "n") {
      ASSERT_TRUE(reader.ReadInteger(n, -1));
    } else if (key == "t") {
      ASSERT_TRUE(reader.ReadText(t));
    } else if (key == "b") {
      ASSERT_TRUE(reader.ReadText(b));
    } else {
      ASSERT_TRUE(reader.Skip()) << reader.Error();
    }
  }
  EXPECT_FALSE(reader.Failed()) << reader.Error();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(n, 42);
  EXPECT_EQ(t, "a\xC3\xA9\xF0\x9F\x9A\xB2");
  EXPECT_EQ(b, "\xFF");
}

TEST(JsonReader, MalformedTextFailsWithoutCrashing) {
  const char* texts[] = {
      "",       "{",           "{\"a\"",    "{\"a\": }",    "{\"a\": 1,}", "[1 2]",
      "\"open", "\"bad \\q\"", "\"\\u12\"", "{\"a\": tru}", "\"ctl \x01\""};
  for (const char* text : texts) {
    JsonReader reader(text);
    if (reader.BeginObject()) {
      std::string key;
      while (reader.NextMember(key) && reader.Skip()) {
      }
    } else {
      // These texts do not begin with an object, so a fresh reader tries them as plain values.
      // Text left over after a value, too, counts as refused.
      JsonReader again(text);
      again.Skip();
      EXPECT_TRUE(again.Failed() || !again.AtEnd()) << text;
      continue;
    }
    EXPECT_TRUE(reader.Failed()) << text;
  }
}

TEST(JsonReader, DeepNestingIsRefusedNotRecursedInto) {
  const std::string deep(100000, '[');
  JsonReader reader(deep);
  EXPECT_FALSE(reader.Skip());
  EXPECT_NE(reader.Error().find("nested too deeply"), std::string::npos) << reader.Error();
}

TEST(JsonReader, ABytesTextAboveLatin1IsRefused) {
  JsonReader reader(R"({"bytes": "\u0100"})");
  std::string bytes;
  // The escape is 256, one more than a byte can hold.
  EXPECT_FALSE(reader.ReadText(bytes));
}

}  // namespace
}  // namespace veltrane
