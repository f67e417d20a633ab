#include "html5/html_tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// An attribute keeps the page's own bytes and where they stand; decoding makes a
// copy only where a reference, a NUL or a CR is in the value.
TEST(HtmlTokenizer, AttributeValuesAreThePagesBytes) {
  const std::string page = "<A HREF='caf\xE9 a&amp;b' Title=plain data-x>";
  HtmlTokenizer tokenizer(page);
  ASSERT_EQ(tokenizer.Next(), HtmlTokenKind::StartTag);
  EXPECT_EQ(tokenizer.TagName(), "a");
  EXPECT_EQ(tokenizer.TokenOffset(), 0u);
  const std::vector<HtmlAttribute>& attributes = tokenizer.Attributes();
  ASSERT_EQ(attributes.size(), 3u);
  EXPECT_EQ(attributes[0].Name, "href");
  EXPECT_EQ(attributes[0].RawValue, "caf\xE9 a&amp;b");
  EXPECT_EQ(page.substr(attributes[0].Offset, attributes[0].RawValue.size()),
            attributes[0].RawValue);
  std::string out;
  EXPECT_EQ(DecodeAttributeValue(attributes[0].RawValue, attributes[0].Offset, out), "caf\xE9 a&b");
  const std::string_view plain =
      DecodeAttributeValue(attributes[1].RawValue, attributes[1].Offset, out);
  EXPECT_EQ(plain, "plain");
  EXPECT_EQ(plain.data(), attributes[1].RawValue.data());
  EXPECT_EQ(attributes[2].Name, "data-x");
  EXPECT_EQ(attributes[2].RawValue, "");
  EXPECT_EQ(tokenizer.Next(), HtmlTokenKind::EndOfFile);
}

// The first of each name is kept, however many attributes a tag has.
TEST(HtmlTokenizer, TheFirstOfADuplicateNameWins) {
  for (const int names : {3, 40, 1000}) {
    std::string page = "<p";
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < names; ++i)
        page += " A" + std::to_string(i) + "=" + std::to_string(round);
    }
    page += ">";
    HtmlTokenizer tokenizer(page);
    std::vector<HtmlParseError> errors;
    tokenizer.CollectErrors(&errors);
    ASSERT_EQ(tokenizer.Next(), HtmlTokenKind::StartTag);
    ASSERT_EQ(tokenizer.Attributes().size(), static_cast<std::size_t>(names)) << names;
    for (const HtmlAttribute& attribute : tokenizer.Attributes())
      EXPECT_EQ(attribute.RawValue, "0");
    EXPECT_EQ(tokenizer.Attribute("a7") == nullptr, names <= 7);
    EXPECT_EQ(errors.size(), static_cast<std::size_t>(names));
  }
}

// The tree builder's switch to a text state holds until the end tag of the last
// start tag, in any letter case.
TEST(HtmlTokenizer, ATextStateEndsAtItsEndTag) {
  HtmlTokenizer tokenizer("<title>a</b>&amp;</TITLE ><i>");
  ASSERT_EQ(tokenizer.Next(), HtmlTokenKind::StartTag);
  tokenizer.SwitchTo(HtmlTextState::Rcdata);
  std::string text;
  HtmlTokenKind kind;
  while ((kind = tokenizer.Next()) == HtmlTokenKind::Characters) text += tokenizer.Text();
  EXPECT_EQ(text, "a</b>&");
  ASSERT_EQ(kind, HtmlTokenKind::EndTag);
  EXPECT_EQ(tokenizer.TagName(), "title");
  ASSERT_EQ(tokenizer.Next(), HtmlTokenKind::StartTag);
  EXPECT_EQ(tokenizer.TagName(), "i");
}

// Markup that gives no token ("</>", an empty CDATA section) is read in a loop, not
// a call per piece: a million of them need no stack.
TEST(HtmlTokenizer, MarkupWithoutTokensTakesNoStack) {
  std::string ends;
  std::string sections;
  for (int i = 0; i < 1000000; ++i) ends += "</>", sections += "<![CDATA[]]>";
  HtmlTokenizer end_tags(ends);
  EXPECT_EQ(end_tags.Next(), HtmlTokenKind::EndOfFile);
  HtmlTokenizer cdata(sections);
  cdata.SetForeignContent(true);
  EXPECT_EQ(cdata.Next(), HtmlTokenKind::EndOfFile);
}

}  // namespace
}  // namespace veltrane
