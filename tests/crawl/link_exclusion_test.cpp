/*
 * Checks which links an exclusion pattern takes out of a crawl, first by asking about single links
 * in a small hand-built map, then by crawling a scratch site. The table test adds an index page
 * and one more link to a map whose host is "site" and compares the answer for that link. The crawl
 * test reads the finished tree and the map's counts, which show that an excluded link is recorded
 * while its page stays unread.
 */
#include "crawl/link_exclusion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "crawl_test_support.h"

namespace veltrane {
namespace {

using testing::TempSite;

LinkAddress Address(const std::string& host, const std::string& path) {
  LinkAddress address;
  address.Host = host;
  address.Scheme = "http";
  address.Path = path;
  return address;
}

TEST(LinkExclusion, MatchesAnOnSitePathAsShownOrItsFileNameAndAnOffsiteAddress) {
  const struct {
    const char* name;
    const char* pattern;
    const char* host;  // "site" is on the site
    const char* path;
    bool excluded;
  } cases[] = {
      {"path-as-the-map-shows-it", R"(^docs\\old)", "site", "docs\\old.htm", true},
      {"file-name-with-slashes", "^docs/old", "site", "docs\\old.htm", true},
      {"file-name-decoded", "a b", "site", "a%20b.htm", true},
      {"path-as-written-percent", "a%20b", "site", "a%20b.htm", true},
      {"dot-segments-removed", "^img/x", "site", "docs\\..\\img\\x.gif", true},
      {"searched-anywhere", "\\.pdf$", "site", "docs\\manual.pdf", true},
      {"anchored-pattern-misses", "^manual", "site", "docs\\manual.pdf", false},
      {"offsite-address", "^http://other/", "other", "x.htm", true},
      {"offsite-not-by-file-name", "^x\\.htm", "other", "x.htm", false},
      {"letter-case-counts", "DOCS", "site", "docs\\a.htm", false},
      {"no-match", "nothing", "site", "docs\\a.htm", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A malformed pattern ends the whole test here, not just its row.
    ASSERT_EQ(LinkExclusion::PatternError(c.pattern), "");
    LinkExclusion exclusion;
    exclusion.Add(c.pattern);
    SiteMap map;
    map.BaseDir = "/srv/site\\";
    map.SiteHost = "site";
    // The index page goes in first, so the link under test is not the map's first one.
    map.AddLink(Address("site", "index.htm"));
    const LinkNode& node = map.AddLink(Address(c.host, c.path));
    EXPECT_EQ(exclusion.Excludes(map, node), c.excluded);
  }
}

TEST(LinkExclusion, TellsWhatIsWrongWithAPattern) {
  // An unclosed group, an unclosed bracket, a repeat with nothing before it, and a count range
  // that runs backwards.
  for (const char* bad : {"(", "[a-", "*x", "a{2,1}"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(LinkExclusion::PatternError(bad), "");
  }
  EXPECT_EQ(LinkExclusion::PatternError(""), "") << "the empty pattern matches every link";
  EXPECT_TRUE(LinkExclusion().Empty());
}

// An excluded page is not read (its links are not in the tree), an excluded link to a
// file that is not there is not missing, and neither counts as any kind; a page that
// another, not excluded, link reaches is read there.
TEST(LinkExclusion, TheCrawlRecordsExcludedLinksAndOpensNone) {
  TempSite site;
  site.Write("index.htm",
             "<A HREF=\"private/a.htm\">a</A> <A HREF=\"gone.pdf\">g</A>"
             " <A HREF=\"http://other/x.htm\">o</A> <A HREF=\"b.htm\">b</A>");
  site.Write("private/a.htm", "<A HREF=\"secret.htm\">s</A>");
  site.Write("b.htm", "<A HREF=\"index.htm\">home</A>");
  LinkExclusion exclusion;
  exclusion.Add("^private/");
  exclusion.Add("\\.pdf$");
  exclusion.Add("^http://other/");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  SiteCrawlOptions options;
  // The options hold only an address, so the exclusion has to outlive the crawl.
  options.Exclusion = &exclusion;
  LinkAddress home = Address("site", "index.htm");
  SiteCrawl(map, home, nullptr, options);
  EXPECT_EQ(map.LinkCount, 6) << "index, three excluded, b.htm and its link home";
  EXPECT_EQ(map.MissingCount, 0);
  EXPECT_EQ(map.OffsiteCount, 0);
  EXPECT_EQ(map.CircularCount, 1);
  EXPECT_EQ(map.Excluded.size(), 3u);
  // The children stand in page order: private/a.htm, gone.pdf, x.htm on the other host, then
  // b.htm. The checks below step along Next in that order.
  const LinkNode* first = map.Root->FirstChild;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(map.IsExcluded(*first));
  EXPECT_EQ(first->FirstChild, nullptr) << "private/a.htm was not read";
  EXPECT_TRUE(first->Next->Exists) << "gone.pdf is not missing";
  EXPECT_TRUE(first->Next->Next->Offsite) << "the address still shows as the map names it";
  EXPECT_EQ(map.Visited.Size(), 2u) << "index.htm and b.htm";
}

}  // namespace
}  // namespace veltrane
