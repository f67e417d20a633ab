/*
 * Generates small sites, crawls them from disk and checks the totals against numbers worked out
 * from the specification. CrawlGenerated does the generating and crawling and hands back plain
 * counts, so the tests need neither the map nor the files afterwards. The remaining tests look at
 * page text, page paths and the refusal of a bad specification without crawling.
 */
#include "site_generator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/scratch_directory.h"
#include "crawl/site_crawl.h"
#include "model/site_map.h"

namespace veltrane::bench {
namespace {

struct Crawled {
  std::int32_t links, missing, circular, offsite;
  std::size_t pages;
  std::int32_t deepest;
};

// Returns numbers alone, because the scratch directory and the map end with this function.
Crawled CrawlGenerated(const SiteSpec& spec) {
  const testing::ScratchDirectory directory("veltrane-generated");
  const GeneratedSite site = GenerateSite(directory.Path(), spec);
  EXPECT_EQ(site.Pages, spec.Pages);
  EXPECT_EQ(site.Files, spec.Pages + ImagePaths().size());
  SiteMap map;
  map.BaseDir = site.Directory + "\\";
  LinkAddress home;
  home.Scheme = "http";
  home.Path = site.HomePage;
  SiteCrawl(map, home, {});
  std::int32_t deepest = 0;
  map.StartWalk();
  // The map keeps no greatest depth that is read here, so the walk finds it; the home page is at
  // depth 0.
  do {
    deepest = std::max(deepest, map.Depth);
  } while (map.WalkStep());
  return {map.LinkCount,    map.MissingCount,   map.CircularCount,
          map.OffsiteCount, map.Visited.Size(), deepest};
}

SiteSpec SmallSpec(LinkOrder order) {
  SiteSpec spec;
  spec.Pages = 20;
  spec.LinksPerPage = 3;
  spec.PagesPerDirectory = 4;
  spec.Order = order;
  return spec;
}

TEST(SiteGenerator, NameOrderMakesAChainAndEveryLinkResolves) {
  // Relative links within a directory and root links across directories both reach
  // their page; page i links to i+1, i+2, i+3, so the crawl goes down a chain.
  const Crawled crawled = CrawlGenerated(SmallSpec(LinkOrder::Names));
  EXPECT_EQ(crawled.pages, 20u);
  // The home page's own node plus, for each of 20 pages, three page links, one image and one
  // offsite link: 101.
  EXPECT_EQ(crawled.links, 1 + 20 * (3 + 1 + 1));
  EXPECT_EQ(crawled.missing, 0);
  EXPECT_EQ(crawled.offsite, 20);
  // Of the 60 page links, 19 are the first to reach a page other than the home page; the other 41
  // are circular.
  EXPECT_EQ(crawled.circular, 20 * 3 - 19) << "every page link but the first to each page";
  EXPECT_EQ(crawled.deepest, 20) << "the home page, pages 1 to 19, and an image below the last";
}

TEST(SiteGenerator, RandomOrderWithMissingLinks) {
  SiteSpec spec = SmallSpec(LinkOrder::Random);
  spec.MissingLinksPerPage = 2;
  spec.OffsiteLinksPerPage = 0;
  const Crawled crawled = CrawlGenerated(spec);
  EXPECT_EQ(crawled.offsite, 0);
  // Random links need not reach all 20 pages, so the expected counts are built from the pages
  // actually visited. If all were reached, that would be 40 missing and 121 links.
  EXPECT_EQ(crawled.missing, static_cast<std::int32_t>(2 * crawled.pages));
  EXPECT_EQ(crawled.links, static_cast<std::int32_t>(1 + crawled.pages * (3 + 1 + 2)));
}

TEST(SiteGenerator, SameSpecSamePagesOtherSeedOtherLinks) {
  SiteSpec spec = SmallSpec(LinkOrder::Random);
  const std::string page = PageText(spec, 7);
  EXPECT_EQ(PageText(spec, 7), page);
  spec.Seed = 2;
  EXPECT_NE(PageText(spec, 7), page);
  EXPECT_EQ(PagePath(spec, 0), "index.htm");
  // The home page stands outside the numbered directories, so with four pages to a directory pages
  // 1 to 4 are in d000 and page 5 opens d001.
  EXPECT_EQ(PagePath(spec, 5), "d001/p000005.htm");
  spec.PageStem = "chapter-";
  EXPECT_EQ(PagePath(spec, 4), "d000/chapter-000004.htm");
}

TEST(SiteGenerator, RejectsASiteWithoutPages) {
  SiteSpec spec;
  spec.Pages = 1;
  EXPECT_FALSE(IsValidSpec(spec));
  // Only invalid_argument passes, so a file system error about the path would fail the test.
  EXPECT_THROW(GenerateSite("/nonexistent", spec), std::invalid_argument);
}

}  // namespace
}  // namespace veltrane::bench
