#include "html5/html5_link_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/crawl_test_support.h"
#include "crawl/site_crawl.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

using testing::FakeProgressFactory;
using testing::MemoryPage;
using testing::ProgressLog;
using testing::TempSite;

LinkAddress Address(const char* scheme, const char* host, const char* path) {
  LinkAddress address;
  address.Scheme = scheme;
  address.Host = host;
  address.Path = path;
  return address;
}

// The links the source finds in `html`, read as page `page_path` of site "Site.Test".
std::vector<std::string> LinksOf(const std::string& html, const char* page_path) {
  SiteMap map;
  map.SiteHost = "Site.Test";
  map.AddLink(Address("http", "Site.Test", page_path));
  Html5LinkSource source;
  PageReader page(MemoryPage(html));
  std::vector<std::string> links;
  LinkAddress address;
  while (source.FindNextLink(page, address, map)) {
    links.push_back(address.Scheme.ToString() + "|" + address.Host.ToString() + "|" +
                    address.Path.ToString());
    ClearAddress(address);
  }
  return links;
}

TEST(Html5LinkSource, PathsAreBelowTheTopDirectoryWithBackslashes) {
  EXPECT_EQ(LinksOf("<a href=/top.htm></a><a href=b.htm></a><a href='../up.gif'></a>"
                    "<a href=HTTP://SITE.TEST/Docs/X.htm></a><a href=http://site.test:81/></a>",
                    "docs\\guide\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|top.htm", "http|Site.Test|docs\\guide\\b.htm",
                                      "http|Site.Test|docs\\up.gif", "http|Site.Test|Docs\\X.htm",
                                      "http|Site.Test|"}));
}

TEST(Html5LinkSource, OtherHostsKeepTheirSlashes) {
  EXPECT_EQ(LinksOf("<a href=https://Other.Test/a/b.htm?q=1></a>", "index.htm"),
            std::vector<std::string>{"https|other.test|a/b.htm?q=1"});
}

TEST(Html5LinkSource, BaseHrefDecidesWhereRelativeLinksGo) {
  EXPECT_EQ(LinksOf("<head><base href='/lib/'></head><a href=x.htm></a><a href=/y.htm></a>",
                    "docs\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|lib\\x.htm", "http|Site.Test|y.htm"}));
  EXPECT_EQ(LinksOf("<base href=http://cdn.test/v2/><img src=pic.png>", "index.htm"),
            std::vector<std::string>{"http|cdn.test|v2/pic.png"});
}

TEST(Html5LinkSource, AFragmentAloneStaysALinkIntoThePage) {
  EXPECT_EQ(LinksOf("<a href='#top'></a><a href='#'></a>", "docs\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|docs\\#top", "http|Site.Test|docs\\#"}));
  EXPECT_EQ(LinksOf("<a href='#top'></a>", "index.htm"),
            std::vector<std::string>{"http|Site.Test|#top"});
}

TEST(Html5LinkSource, LinksThatNameNoFileAreLeftOut) {
  EXPECT_EQ(LinksOf("<a href=mailto:a@b></a><a href='javascript:go()'></a><a href=ok.htm></a>",
                    "index.htm"),
            std::vector<std::string>{"http|Site.Test|ok.htm"});
}

TEST(Html5LinkSource, CrawlsASiteWithTheSameCountsAndKinds) {
  TempSite site;
  site.Write("index.htm",
             "<a href=a.htm>a</a><img src='/pics/x.gif' srcset='pics/x2.gif 2x'>"
             "<a href=index.htm>self</a><a href=http://away.test/>away</a>");
  site.Write("a.htm", "<!-- <a href=nope.htm> --><a href=gone.htm>gone</a><a href=Index.HTM>");
  site.Write("pics/x.gif", "GIF89a");
  site.Write("pics/x2.gif", "GIF89a");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  Html5LinkSource source;
  ProgressLog log;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), source);
  EXPECT_EQ(map.LinkCount, 8);
  EXPECT_EQ(map.MissingCount, 1);
  EXPECT_EQ(map.CircularCount, 2);
  EXPECT_EQ(map.OffsiteCount, 1);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_GT(log.pumps, 0);
}

TEST(Html5LinkSource, CancelStopsThePageAndTheCrawl) {
  TempSite site;
  std::string many;
  for (int i = 0; i < 50; ++i) many += "<a href=p" + std::to_string(i) + ".htm></a>";
  site.Write("index.htm", many);
  SiteMap map;
  map.BaseDir = site.BaseDir();
  Html5LinkSource source;
  ProgressLog log;
  log.cancel_at_pump = 3;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), source);
  EXPECT_TRUE(CancelRequested);
  EXPECT_EQ(map.LinkCount, 1 + 3) << "the links handed before the cancel are kept";
  EXPECT_EQ(map.MissingCount, 0) << "no further file is opened";
}

}  // namespace
}  // namespace veltrane
