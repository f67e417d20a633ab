#include "html5/html_link_collector.h"

#include <gtest/gtest.h>

#include "oracle/html_link_fields.h"

namespace veltrane {
namespace {

using testing::LinesOf;
using testing::StylesheetPlacesOf;
using testing::UrlsOf;
using Urls = std::vector<std::string>;

Urls UrlsIn(std::string_view page) { return UrlsOf(CollectHtmlLinks(page)); }

TEST(CollectHtmlLinks, EveryLinkAttributeInDocumentOrder) {
  const HtmlLinks links = CollectHtmlLinks(
      "<LINK HREF=a.css><Script SRC='b.js'></Script><a hReF=\"c.htm\">c</a>"
      "<img src=d.png srcset='d2.png 2x'><picture><source src=e.webm srcset=\"e1 1x, e2 2x\">"
      "</picture><map><AREA href=f.htm></map><iframe src=g.htm></iframe>"
      "<a name=anchor>no href</a><div href=no.htm></div><form action=no.cgi></form>");
  EXPECT_EQ(UrlsOf(links), (Urls{"a.css", "b.js", "c.htm", "d.png", "d2.png", "e.webm", "e1", "e2",
                                 "f.htm", "g.htm"}));
  EXPECT_FALSE(links.HasBase);
}

// An empty src or stylesheet href fetches nothing; an empty link href is the page.
TEST(CollectHtmlLinks, AnEmptySourceIsNoLink) {
  const HtmlLinks links = CollectHtmlLinks(
      "<link rel=stylesheet href=''><script src=''></script><img src=''><iframe src=''>"
      "</iframe><video><source src=''></video><a href=''>self</a><area href=''>"
      "<img src=' '>");
  EXPECT_EQ(UrlsOf(links), (Urls{"", "", " "}));
}

// Links in <template> are kept: its content is a page's too, once the page's
// script puts it in.
TEST(CollectHtmlLinks, NothingFromCommentsScriptOrStyleText) {
  const HtmlLinks links = CollectHtmlLinks(
      "<!-- <a href=\"comment.htm\"> --><script>var s = '<a href=\"script.htm\">';</script>"
      "<style>/* <a href=\"style.htm\"> */</style><template><a href=\"template.htm\"></a>"
      "</template><svg><image href=\"svg.png\"/><a href=\"svg.htm\"></a></svg>"
      "<textarea><a href=\"text.htm\"></textarea><!--> <a href=\"real.htm\">real</a>");
  EXPECT_EQ(UrlsOf(links), (Urls{"template.htm", "svg.png", "svg.htm", "real.htm"}));
}

// The text states the tree builder switches to after a start tag, and what SVG
// and MathML change: each case's page holds links to "yes*" only.
TEST(CollectHtmlLinks, TextAndForeignContentAsTheTreeBuilderReadsThem) {
  const struct {
    const char* name;
    const char* page;
    Urls urls;
  } cases[] = {
      {"title-is-rcdata", "<title><a href=no></title><a href=yes>", {"yes"}},
      {"textarea-decodes-references", "<textarea>&lt;a href=no></textarea><a href=yes>", {"yes"}},
      {"rawtext-elements",
       "<xmp><a href=no1></xmp><iframe><a href=no2></iframe><noembed><a href=no3></noembed>"
       "<noframes><a href=no4></noframes><a href=yes>",
       {"yes"}},
      {"noscript-holds-markup", "<noscript><a href=yes></noscript>", {"yes"}},
      {"script-comment-like-text",
       "<script><!-- <script> </script> <a href=no> --></script><a href=yes>",
       {"yes"}},
      {"end-tag-in-any-case", "<STYLE>a{}</StYlE ><a href=yes>", {"yes"}},
      {"plaintext-to-the-end", "<a href=yes><plaintext></plaintext><a href=no>", {"yes"}},
      {"svg-a-xlink-href",
       "<svg><a xlink:href=yes1></a><a href=yes2 xlink:href=no></a></svg>",
       {"yes1", "yes2"}},
      {"svg-image-href",
       "<svg><image xlink:href='yes1'/><image href=yes2 /><image href=''/></svg>",
       {"yes1", "yes2"}},
      {"html-image-is-img", "<image src=yes href=no>", {"yes"}},
      {"svg-title-is-no-rcdata",
       "<svg><title><a href=yes1></a></title></svg><a href=yes2>",
       {"yes1", "yes2"}},
      {"cdata-only-in-svg",
       "<svg><![CDATA[ > <a href=no> ]]></svg><![CDATA[ > <a href=yes1> ]]><a href=yes2>",
       {"yes1", "yes2"}},
      {"svg-style-decodes-references", "<svg><style>a{b:url(yes&amp;1)}</style></svg>", {"yes&1"}},
      {"breakout-tag-ends-svg",
       "<svg><g><p><image src=yes1><svg><image href=yes2>",
       {"yes1", "yes2"}},
      {"html-in-foreign-object",
       "<svg><foreignObject><div><style>a{b:url(yes1)}</style><image src=yes2></div>"
       "</foreignObject><image href=yes3></svg>",
       {"yes1", "yes2", "yes3"}},
      {"math-text-point",
       "<math><mi><svg><image href=yes1></svg><image src=yes2></mi></math>",
       {"yes1", "yes2"}},
      {"annotation-xml-of-html",
       "<math><annotation-xml encoding=Text/HTML><style>x{y:url(yes)}</style></annotation-xml>"
       "</math>",
       {"yes"}},
      {"end-tag-of-html-ends-svg", "<div><svg><g></div><image src=yes>", {"yes"}},
      {"stray-end-tag-keeps-svg", "<svg><g></x><image href=yes></g></svg>", {"yes"}},
      {"stray-end-tag-keeps-math", "<math></x><style>a{b:url(no.png)}</style></math>", {}},
      {"end-tag-out-of-scope-past-mi", "<div><math><mi><svg></div><link href=no>", {}},
      {"end-tag-out-of-scope-past-foreign-object",
       "<a><svg><foreignObject><math></a><a href=no.htm>",
       {}},
      {"end-tag-out-of-scope-past-object", "<a><object><math></a><a href=no.htm>", {}},
      {"template-end-closes-math-in-it", "<template><math></template><a href=yes>", {"yes"}},
      {"template-end-closes-svg-past-mi",
       "<template><math><mi><svg></template><a xlink:href=no.htm>",
       {}},
      {"svg-style-ends-with-its-svg", "<svg><style>a{b:url(yes.png</svg>-tail", {"yes.png"}},
      {"svg-style-text-ends-at-an-element",
       "<svg><style>a{b:url(yes.png)}<r>c{d:url(no.png)}</r></style></svg>",
       {"yes.png"}},
      {"self-closing-svg", "<svg/><image src=yes>", {"yes"}},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlsIn(c.page), c.urls) << c.name;
}

// A stray end tag inside SVG leaves it open, so <textarea> there holds markup; an
// end tag without a rule of its own stops at an element of the special category
// (the <p>), so the <math> stays open and its <plaintext> holds markup too.
TEST(CollectHtmlLinks, AStrayEndTagInForeignContentEndsNothing) {
  EXPECT_EQ(CollectHtmlLinks("<svg></x><textarea><p id=kept>").Anchors, Urls{"kept"});
  EXPECT_EQ(
      CollectHtmlLinks("<annotation-xml><p><math></annotation-xml><plaintext><p id=x>").Anchors,
      Urls{"x"});
}

// A block start tag closes the <p> inside a MathML text integration point, so the
// <malignmark> after it is MathML's, and the <base> in it too.
TEST(CollectHtmlLinks, ABlockStartTagClosesAParagraph) {
  EXPECT_FALSE(CollectHtmlLinks("<math><mi><p><div></div><malignmark><base href=b/>").HasBase);
}

// <base> and ids in a <template> are no part of the document.
TEST(CollectHtmlLinks, TheTemplateHoldsNoBaseNorAnchors) {
  const HtmlLinks links = CollectHtmlLinks(
      "<template><base href=/no/><p id=no><template></template><a name=no2></a></template>"
      "<p id=yes><base href=/yes/>");
  EXPECT_EQ(links.BaseHref, "/yes/");
  EXPECT_EQ(links.Anchors, Urls{"yes"});
}

TEST(CollectHtmlLinks, DecodesCharacterReferences) {
  const HtmlLinks links = CollectHtmlLinks(
      "<a href=\"a.htm?x=1&amp;y=2\"></a><a href='caf&eacute;.htm'></a>"
      "<a href=\"&#x2F;top.htm\"></a><a href=\"q?a=1&copy=2\"></a>");
  EXPECT_EQ(UrlsOf(links), (Urls{"a.htm?x=1&y=2", "caf\xC3\xA9.htm", "/top.htm", "q?a=1&copy=2"}));
}

TEST(CollectHtmlLinks, TheFirstBaseWithAnHrefCounts) {
  const HtmlLinks links = CollectHtmlLinks(
      "<a href=x.htm></a><base target=_top><base href=\"/one/\"><base href=\"/two/\">");
  EXPECT_TRUE(links.HasBase);
  EXPECT_EQ(links.BaseHref, "/one/");
  EXPECT_EQ(UrlsOf(links), Urls{"x.htm"});
}

// Bytes that are not UTF-8, and controls, are handed to the parser as private-use
// characters; the characters of that range written in the page itself must come
// back as they were.
TEST(CollectHtmlLinks, BytesThatAreNotUtf8AreKept) {
  const Urls hrefs = {"caf\xE9.htm", "\xFF\xFE", "\xEF\x9E\x80", "\xEF\x9F\xBF.htm", "\xEF\x9D\xBF",
                      "\xEF\x9E\x80\xE9", "\xEF\x9C\x80",
                      // Controls and noncharacters, which the parser would replace.
                      "ctl\x01\x0B\x1F\x7F.htm", "c1\xC2\x85.htm", "\xEF\xB7\x90\xEF\xBF\xBE"};
  std::string page;
  for (const std::string& href : hrefs) page += "<a href=\"" + href + "\">x</a>";
  EXPECT_EQ(UrlsIn(page), hrefs);
}

TEST(CollectHtmlLinks, AnUnclosedLinkThatTheParserRepeatsIsTakenOnce) {
  const HtmlLinks links = CollectHtmlLinks(
      "<a href=open.htm>open <p>next paragraph<p>and one more</p><b><a href=x.htm>x</b>y</a>");
  EXPECT_EQ(UrlsOf(links), (Urls{"open.htm", "x.htm"}));
}

// Frames, embedded objects, media, image buttons, refreshes and old backgrounds are
// fetched by a browser too; an empty one fetches nothing.
TEST(CollectHtmlLinks, EverythingElseABrowserFetches) {
  EXPECT_EQ(UrlsIn("<frameset cols='20%,*'><frame src=menu.html><FRAME SRC=main.html>"
                   "<frame src=''></frameset>"),
            (Urls{"menu.html", "main.html"}));
  EXPECT_EQ(
      UrlsIn("<body background=bg.gif><object data=movie.swf><embed src=movie2.swf></object>"
             "<video src=v.webm poster=v.jpg><track src=v.vtt></video><audio src=a.ogg></audio>"
             "<input type=IMAGE src=go.png><input type=text src=no.png><input src=no2.png>"
             "<table background=t.gif><tr><th background=th.gif><td background=td.gif></table>"
             "<div background=no3.gif></div><video poster=''></video><object data=''></object>"),
      (Urls{"bg.gif", "movie.swf", "movie2.swf", "v.webm", "v.jpg", "v.vtt", "a.ogg", "go.png",
            "t.gif", "th.gif", "td.gif"}));
}

TEST(CollectHtmlLinks, TheTargetOfARefresh) {
  const struct {
    const char* content;
    const char* target;  // empty: no link
  } cases[] = {
      {"5; url=next.html", "next.html"},
      {"0;URL='quoted.html' ignored", "quoted.html"},
      {"1, url = &quot;dq.html", "dq.html"},
      {"2 plain.html", "plain.html"},
      {".5;uri.html", "uri.html"},
      {"3;url", "url"},
      {"10", ""},
      {"5;", ""},
      {"soon; url=no.html", ""},
      {"5x; url=no.html", ""},
      {"0; url=''", ""},
  };
  for (const auto& c : cases) {
    const std::string page = std::string("<meta http-equiv=Refresh content=\"") + c.content + "\">";
    const Urls expected = *c.target == '\0' ? Urls{} : Urls{c.target};
    EXPECT_EQ(UrlsIn(page), expected) << c.content;
  }
  EXPECT_EQ(UrlsIn("<meta name=refresh content='0; url=no.html'>"), Urls{});
}

// url() in a <style> element and in style attributes are links of the page, where
// they stand; @import targets and <link rel=stylesheet> are marked as stylesheets.
// References are decoded in attributes only: <style> holds plain text.
TEST(CollectHtmlLinks, CssOfThePageAndItsStylesheets) {
  const HtmlLinks links = CollectHtmlLinks(
      "<link rel='Alternate StyleSheet' href=alt.css><link rel=icon href=i.ico>"
      "<style>@import 'imported.css'; /* url(no.png) */ p{background:url(a&amp;b.png)}"
      "</style><p style=\"background: url('inline&#46;png')\">x</p>"
      "<svg><rect style='fill:url(grad.svg#g)'/><style>a{b:url(svg.png)}</style></svg>"
      "<link rel=stylesheet href=main.css>");
  EXPECT_EQ(UrlsOf(links), (Urls{"alt.css", "i.ico", "imported.css", "a&amp;b.png", "inline.png",
                                 "grad.svg#g", "svg.png", "main.css"}));
  EXPECT_EQ(StylesheetPlacesOf(links), (std::vector<std::size_t>{0, 2, 7}));
}

TEST(CollectHtmlLinks, EmptyAndUnendedPages) {
  EXPECT_TRUE(UrlsIn("").empty());
  EXPECT_EQ(UrlsIn("<a href=\"cut.htm"), Urls{});
  EXPECT_EQ(UrlsIn("<a href=cut.htm"), Urls{});
  EXPECT_EQ(UrlsIn("<a href=ok.htm>"), Urls{"ok.htm"});
}

// Each link has the line its element starts on; a skipped link (an empty src) or a
// second one of the same element does not shift the lines of those after it.
TEST(CollectHtmlLinks, EachLinkHasTheLineOfItsElement) {
  const HtmlLinks links = CollectHtmlLinks(
      "<!DOCTYPE html>\n<a href=a.htm>a</a>\r\n<img src=''>\r<img\nsrc=b.png\n"
      "srcset='c.png 1x, d.png 2x'>\n\n<a href=e.htm>e</a>");
  EXPECT_EQ(UrlsOf(links), (Urls{"a.htm", "b.png", "c.png", "d.png", "e.htm"}));
  EXPECT_EQ(LinesOf(links), (std::vector<std::uint32_t>{2, 4, 4, 4, 8}));
}

// A url() of a <style> text is on the line it stands on; one in a style
// attribute on its element's.
TEST(CollectHtmlLinks, EachUrlOfAStyleHasItsOwnLine) {
  const HtmlLinks links = CollectHtmlLinks(
      "<style>\n@import 'one.css';\r\np { background: url(two.png) }\r"
      "q { background: url(&amp;three.png) }</style>\n<p\nstyle='a: url(four.png)'>"
      "<svg><style>\n\nx { y: url(five&#46;png) }\n</style></svg>");
  EXPECT_EQ(UrlsOf(links), (Urls{"one.css", "two.png", "&amp;three.png", "four.png", "five.png"}));
  EXPECT_EQ(LinesOf(links), (std::vector<std::uint32_t>{2, 3, 4, 5, 8}));
}

// A fragment finds an element by its id, or an <a> by its name; names in SVG keep
// their ids, names of other elements and anything inert do not count.
TEST(CollectHtmlLinks, CollectsTheNamesAFragmentCanPointAt) {
  const HtmlLinks links = CollectHtmlLinks(
      "<h1 id=Intro>x</h1><a name='part&#x20;two'>y</a><p name=not-a-target>"
      "<svg><g id=shape></g></svg><template><p id=inert></p></template>"
      "<!-- <p id=comment> --><div id=\"caf\xC3\xA9\"></div><a id=both name=both></a>");
  EXPECT_EQ(links.Anchors, (Urls{"Intro", "part two", "shape", "caf\xC3\xA9", "both", "both"}));
}

}  // namespace
}  // namespace veltrane
