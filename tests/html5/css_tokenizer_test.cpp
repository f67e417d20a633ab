/*
 * Checks which targets CssReferences finds in CSS text, and in which order. Each row of kCases
 * pairs a stylesheet with its expected targets, and one parameterized test runs them all through
 * Found. Whole lists are compared, so an extra, lost or reordered target fails, as does an @import
 * taken for a plain url() or the reverse.
 */
#include "html5/css_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

// Each found reference as its target, with "@" before it for an @import.
std::vector<std::string> Found(std::string_view css) {
  std::vector<std::string> found;
  for (const CssReference& reference : CssReferences(css)) {
    // The mark puts kind and target into one string: "@import 'a.css'" gives "@a.css", while a
    // url(a.css) in a rule gives "a.css".
    found.push_back((reference.Import ? "@" : "") + reference.Url);
  }
  return found;
}

struct CssCase {
  // Becomes part of the test's name, so it must be unique in the table.
  const char* name;
  // A std::string, so that the text can hold a NUL: the "nul-byte" row gives the length 13, where
  // a plain literal would end after "x".
  std::string css;
  std::vector<std::string> found;
};

class CssReferencesTest : public ::testing::TestWithParam<CssCase> {};

// The end of the text closes an open string or url(, and its target counts. A line end inside a
// string, or a stray blank, quote, "(" or control byte inside an unquoted target, loses that
// target, and the search goes on behind it: "url(x y.png)" is dropped, the later "url(ok.png)"
// found.
TEST_P(CssReferencesTest, FindsWhatABrowserFetches) {
  EXPECT_EQ(Found(GetParam().css), GetParam().found);
}

// An escape takes up to six hex digits and one blank after them: "u\72 l" reads as "url", and
// "\000041B" as "A" followed by "B". Zero, a surrogate such as D800 and values above 10FFFF become
// U+FFFD, the bytes EF BF BD. In a string, a backslash before a line end removes both.
const CssCase kCases[] = {
    {"unquoted", "a { background: url(img/a.png) }", {"img/a.png"}},
    {"quoted-both-ways", "a{b:url(\"d.png\");c:url('e.png')}", {"d.png", "e.png"}},
    {"blanks-inside-the-parentheses",
     "a{b:url(  x.png  )} c{d:url( \"y.png\" )}",
     {"x.png", "y.png"}},
    {"line-ends-inside-the-parentheses", "a{b:url(\r\n\tx.png\n)}", {"x.png"}},
    {"any-letter-case", "a{b:URL(a.png) c:Url(b.png)}", {"a.png", "b.png"}},
    {"escaped-function-name", "a{b:u\\72 l(a.png)}", {"a.png"}},
    {"escaped-at-keyword", "@\\69mport 'a.css';", {"@a.css"}},
    {"import-at-the-very-end", "a{} @import", {}},
    {"url-word-without-its-parenthesis", "a{font-family:url} b{c:d(e)}", {}},
    {"no-function-and-no-at-keyword", "a{color:red} b{margin:0 (1)}", {}},
    {"hex-escape-and-its-blank", "a{b:url(caf\\e9 .png)}", {"caf\xC3\xA9.png"}},
    {"hex-escape-of-six-digits", "a{b:url(\\000041B)}", {"AB"}},
    {"escape-of-a-character", "a{b:url(a\\ b\\).png)}", {"a b).png"}},
    {"escapes-in-strings", "a{b:url(\"q\\\"x\\\n.png\")}", {"q\"x.png"}},
    {"escape-of-no-character",
     "a{b:url(\\0 x\\D800 y\\110000 z)}",
     {"\xEF\xBF\xBDx\xEF\xBF\xBDy\xEF\xBF\xBDz"}},
    {"nul-byte", std::string("a{b:url(x\0y)}", 13), {"x\xEF\xBF\xBDy"}},
    {"non-ascii-kept", "a{b:url(\xE9t\xC3\xA9.png)}", {"\xE9t\xC3\xA9.png"}},
    {"comments-around-and-between", "/* url(no.png) */a{b:/**/url(yes.png)/* x */}", {"yes.png"}},
    {"comment-inside-unquoted-is-part-of-it", "a{b:url(x/*y*/.png)}", {"x/*y*/.png"}},
    {"unterminated-comment", "a{b:url(yes.png)} /* url(no.png)", {"yes.png"}},
    {"unterminated-string-at-the-end", "a{b:url(\"x.png", {"x.png"}},
    {"string-cut-by-a-line-end", "a{b:url(\"x\n.png)} c{d:url(ok.png)}", {"ok.png"}},
    // The quote after the cut string opens another, which runs to the end.
    {"quote-after-a-cut-string", "a{b:url(\"x\n.png\")} c{d:url(lost.png)}", {}},
    {"unquoted-cut-by-the-end", "a{b:url(x.png", {"x.png"}},
    {"bad-unquoted-blank-inside", "a{b:url(x y.png)} c{d:url(ok.png)}", {"ok.png"}},
    {"bad-unquoted-quote-inside", "a{b:url(x\"y)} c{d:url(ok.png)}", {"ok.png"}},
    {"bad-unquoted-parenthesis-inside", "a{b:url(x(y)} c{d:url(ok.png)}", {"ok.png"}},
    {"bad-unquoted-control-inside", "a{b:url(x\x01y)} c{d:url(ok.png)}", {"ok.png"}},
    {"bad-url-skips-escaped-parenthesis", "a{b:url(x y\\)z) url(ok.png)}", {"ok.png"}},
    {"strings-alone-are-no-links", "a::before{content:\"url(no.png)\"} b{c:'x.png'}", {}},
    {"other-functions", "a{b:myurl(no.png);c:--url(no2.png);d:var(--x,url(yes.png))}", {"yes.png"}},
    {"url-as-part-of-other-tokens", "#url(a) 5url(c) @url(d) {}", {}},
    {"empty-targets", "a{b:url();c:url(\"\");d:url( )}", {}},
    {"import-string-and-url",
     "@import \"a.css\"; @import url(b.css) screen; @IMPORT 'c.css';",
     {"@a.css", "@b.css", "@c.css"}},
    {"import-url-function-with-string", "@import url( \"a.css\" ) print;", {"@a.css"}},
    {"import-after-a-comment", "@import /* x */ 'a.css';", {"@a.css"}},
    {"import-takes-only-its-first-token", "@import foo \"no.css\"; a{b:url(x.png)}", {"x.png"}},
    {"namespace-names-are-not-fetched",
     "@namespace svg url(http://www.w3.org/2000/svg); @namespace \"urn:x\"; a{b:url(y.png)}",
     {"y.png"}},
    {"cdo-and-cdc", "<!-- a{b:url(x.png)} -->", {"x.png"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CssReferencesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CssCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. Two rows differing only in "-" and "_" would end up with the
                             // same name.
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace veltrane
