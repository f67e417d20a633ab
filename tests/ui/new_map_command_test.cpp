#include "ui/new_map_command.h"

#include <gtest/gtest.h>

#include "ui/new_map_fields.h"
#include "ui/text_field.h"

namespace veltrane {
namespace {

TEST(BaseDirFor, AddsTheFinalBackslashOnlyWhenMissing) {
  struct Case {
    const char* name;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"added", "C:\\SITE", "C:\\SITE\\"},
      {"kept", "C:\\SITE\\", "C:\\SITE\\"},
      {"empty-is-root", "", "\\"},
      {"linux-directory", "/home/me/site", "/home/me/site\\"},
      {"slash-is-not-a-separator", "/home/me/site/", "/home/me/site/\\"},
      {"blanks-kept", " C:\\SITE ", " C:\\SITE \\"},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseDirFor(c.typed), c.expected) << c.name;
}

TEST(MissingHomePageText, NamesTheFileBetweenDoubleQuotes) {
  EXPECT_EQ(MissingHomePageText("C:\\SITE\\", "index.htm"),
            "The file \"C:\\SITE\\index.htm\" does not exist or has no links.");
  EXPECT_EQ(MissingHomePageText("\\", ""), "The file \"\\\" does not exist or has no links.")
      << "an empty file name leaves the base directory alone";
}

TEST(NewMapFieldText, CutsAt61BytesWithoutSplittingACharacter) {
  char field[NewMapFieldsRecord::kFieldSize];
  SetField(field, std::string(70, 'a'));
  EXPECT_EQ(FieldText(field), std::string(61, 'a'));
  EXPECT_EQ(field[61], '\0');

  // 30 two-byte characters then one more: 62 bytes, the last character does not fit.
  std::string accents;
  for (int i = 0; i < 31; ++i) accents += "\xC3\xA9";
  SetField(field, accents);
  EXPECT_EQ(FieldText(field), accents.substr(0, 60));

  SetField(field, "short");
  EXPECT_EQ(FieldText(field), "short") << "nothing of the longer text is left";
  EXPECT_EQ(field[10], '\0');
}

TEST(TextField, FitsWithAnEllipsisAndDecodesForDisplay) {
  EXPECT_EQ(FitToField("abc", 3), "abc");
  EXPECT_EQ(FitToField("abcdefgh", 6), "abc...");
  EXPECT_EQ(FitToField("ab\xC3\xA9" "defgh", 6), "ab...") << "a character is not split";
  EXPECT_EQ(DisplayText("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(DisplayText("caf\xE9"), QString::fromLatin1("caf\xE9")) << "not UTF-8";
}

}  // namespace
}  // namespace veltrane
