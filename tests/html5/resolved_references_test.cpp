#include "html5/resolved_references.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/crawl_test_support.h"
#include "html5/html5_link_source.h"
#include "html5/html_link_collector.h"
#include "html5/site_scope.h"

namespace veltrane {
namespace {

// Which references are kept from page to page of a directory: those whose resolution
// nothing but the base's directory decides.
TEST(ResolvedReferences, KeepsWhatOnlyTheDirectoryDecides) {
  const struct {
    const char* name;
    std::string reference;
    bool kept;
  } cases[] = {
      {"file-name", "x.htm", true},
      {"climbing", "../x.htm", true},
      {"from-the-top", "/x.htm", true},
      {"backslash", "\\x.htm", true},
      {"another-host", "//other/x.htm", true},
      {"whole-address", "http://site.test/x.htm", true},
      {"backslashes-after-scheme", "HTTP:\\\\site.test\\x.htm", true},
      {"with-query-and-fragment", "x.htm?a=1#top", true},
      {"digit-first-is-no-scheme", "1a:b.htm", true},
      {"underscore-is-no-scheme-byte", "a_b:c.htm", true},
      {"eight-bytes", "abcd.htm", true},
      {"sixteen-bytes", "abcdefghijkl.htm", true},
      {"empty", "", false},
      {"query-only", "?q=1", false},
      {"fragment-only", "#top", false},
      {"scheme-then-path", "http:x.htm", false},
      {"scheme-then-query", "http:?q", false},
      {"scheme-only", "http:", false},
      {"scheme-then-one-slash", "http:/x.htm", false},
      {"mailto", "mailto:a@site.test", false},
      {"drive-letter", "c:/x.htm", false},
      {"leading-blank", " x.htm", false},
      {"blank-inside", "x y.htm", false},
      {"tab-in-second-word", "abcdefghi\tj.htm", false},
      {"control-last", std::string("abcdefghijklmno\x01", 16), false},
      {"nul-in-first-word", std::string("ab\0c.htm", 8), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvedReferences::KeyOf(c.reference).MayKeep, c.kept) << c.name;
  }
  EXPECT_EQ(ResolvedReferences::KeyOf("abcdefghijk.htm").Hash,
            ResolvedReferences::KeyOf(std::string("abcdefghijk.htm")).Hash);
}

// A kept reference is found again only for its directory, and a directory's set is
// given up for a newer one once sixteen are kept.
TEST(ResolvedReferences, FindsAReferenceForItsDirectoryOnly) {
  ResolvedReferences kept;
  WebUrl base;
  base.Scheme = "http";
  base.Host = "site.test";
  base.Path = "/d/a.htm";
  kept.UseBase(base);
  const ResolvedReferences::Key key = ResolvedReferences::KeyOf("x.htm");
  EXPECT_EQ(kept.Find("x.htm", key), nullptr);
  kept.Keep("x.htm", key, {"http", "site.test", "d\\x.htm", false, ""});
  base.Path = "/d/b.htm";
  kept.UseBase(base);
  const ResolvedReference* found = kept.Find("x.htm", key);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Path, "d\\x.htm");
  EXPECT_EQ(kept.Find("y.htm", ResolvedReferences::KeyOf("y.htm")), nullptr);
  base.Port = "8080";
  kept.UseBase(base);
  EXPECT_EQ(kept.Find("x.htm", key), nullptr) << "another port";
  for (int i = 0; i < 16; ++i) {
    base.Path = "/e" + std::to_string(i) + "/a.htm";
    kept.UseBase(base);
  }
  base.Port.clear();
  base.Path = "/d/a.htm";
  kept.UseBase(base);
  EXPECT_EQ(kept.Find("x.htm", key), nullptr) << "given up for newer directories";
}

LinkAddress Address(const char* path) {
  LinkAddress address;
  address.Scheme = "http";
  address.Host = "Site.Test";
  address.Path = path;
  return address;
}

std::string Shown(const LinkAddress& address, bool offsite, std::string_view whole) {
  return address.Scheme.ToString() + "|" + address.Host.ToString() + "|" + address.Path.ToString() +
         (offsite ? " offsite " : " ") + std::string(whole);
}

// The links of page `page_path` holding `html`, each resolved by itself.
std::vector<std::string> ResolvedOneByOne(const std::string& html, const char* page_path) {
  SiteMap map;
  map.SiteHost = "Site.Test";
  map.AddLink(Address(page_path));
  const SiteScope scope("http", "Site.Test", "/", map.FileBaseDir());
  std::vector<std::string> links;
  for (const FoundLink& link :
       Html5LinkSource::AddressesOf(CollectHtmlLinks(html), Address(page_path), scope)) {
    links.push_back(Shown(link.Address, link.Offsite, link.WholeAddress));
  }
  return links;
}

// The links `source` hands for page `page_path` holding `html`.
std::vector<std::string> LinksOf(Html5LinkSource& source, const std::string& html,
                                 const char* page_path) {
  SiteMap map;
  map.SiteHost = "Site.Test";
  map.AddLink(Address(page_path));
  PageReader page(testing::MemoryPage(html));
  std::vector<std::string> links;
  LinkAddress address;
  while (source.FindNextLink(page, address, map)) {
    links.push_back(Shown(address, source.LastLinkIsOffsite(), source.LastLinkWholeAddress()));
    ClearAddress(address);
  }
  return links;
}

// One source reading page after page resolves each link as it resolves by itself: the references
// that the page's own name or query decide are not taken from another page of its directory, and a
// fragment is added to its path as resolving would leave it (cut at 255 bytes with the path).
TEST(ResolvedReferences, PagesOfOneDirectoryResolveAsEachAlone) {
  const std::string html =
      "<a href=''><a href='?q'><a href='#top'><a href='http:?q'><a href='http:'>"
      "<a href=x.htm><a href='../up.htm'><a href='/top.htm'><a href='//other/o.htm'>"
      "<a href='http://Site.Test/d/w.htm#f'><a href=' x.htm'><a href='mailto:a@b'>"
      "<img src='x.htm?v=1'><a href='x.htm#a'><a href='x.htm#b'><a href='x.htm#a/b'>"
      "<a href='x.htm#a\\b'><a href='x.htm#a b'><a href='x.htm?q#f'><a href='x.htm#'>"
      "<a href='//other/o.htm#f'><a href='http://other#f'><a href='../up.htm#f'><a href='" +
      std::string(240, 'n') + ".htm#fragment'><a href='" + std::string(240, 'n') + ".htm'>";
  const char* pages[] = {"d\\a.htm", "d\\b.htm?x=1", "d\\b.htm", "e\\c.htm", "d\\a.htm"};
  Html5LinkSource shared;
  for (const char* page : pages) {
    EXPECT_EQ(LinksOf(shared, html, page), ResolvedOneByOne(html, page)) << page;
  }
  Html5LinkSource alone;
  EXPECT_EQ(LinksOf(alone, "<base href='../f/'><a href=x.htm>", "d\\a.htm"),
            (std::vector<std::string>{"http|Site.Test|f\\x.htm "}));
  EXPECT_EQ(LinksOf(shared, "<base href='../f/'><a href=x.htm>", "d\\a.htm"),
            (std::vector<std::string>{"http|Site.Test|f\\x.htm "}))
      << "the <base> decides the directory";
}

}  // namespace
}  // namespace veltrane
