// The crawl as both programs ask for it: what RunCrawl picks where the request
// leaves it open, and how it reads the home page's name.
#include "run/crawl_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/tree_lines.h"
#include "crawl/page_anchors.h"
#include "crawl_test_support.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

using testing::TempSite;
using testing::TreeLines;

// Without a home page named, the crawl starts at index.htm, found as the crawl finds
// a file, or index.html where there is none; a name given, even an empty one, is kept.
TEST(RunCrawl, PicksTheHomePageOnlyWhereNoneIsGiven) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::optional<std::string> home;
    std::string picked;
  } cases[] = {
      {"index.htm-beside-index.html", {"index.htm", "index.html"}, std::nullopt, "index.htm"},
      {"index.htm-in-another-letter-case", {"INDEX.HTM", "index.html"}, std::nullopt, "index.htm"},
      {"only-index.html", {"index.html"}, std::nullopt, "index.html"},
      {"neither", {"home.htm"}, std::nullopt, "index.html"},
      {"given", {"index.htm", "home.htm"}, "home.htm", "home.htm"},
      {"given-empty", {"index.htm"}, "", ""},
  };
  for (const auto& c : cases) {
    TempSite site;
    for (const std::string& file : c.files) site.Write(file, "<A HREF=\"x.htm\">");
    CrawlRequest request;
    request.BaseDir = site.Path();
    request.Home = c.home;
    SiteMap map;
    const CrawlRun run = RunCrawl(request, map);
    EXPECT_EQ(run.Options.Home, c.picked) << c.name;
    ASSERT_NE(map.Root, nullptr) << c.name;
    EXPECT_EQ(map.Root->Path.ToString(), c.picked) << c.name;
  }
}

// A home page given with "/" is read in its directory: its Path has "\" as the
// scanner's Paths do, while the run keeps the name as it was given.
TEST(RunCrawl, AHomePageBelowTheBaseDirectoryReadsItsLinksThere) {
  TempSite site;
  site.Write("docs/index.htm", "<A HREF=\"a.htm\">");
  site.Write("docs/a.htm", "");
  for (const bool html5 : {false, true}) {
    CrawlRequest request;
    request.BaseDir = site.Path();
    request.Home = "docs/index.htm";
    request.Html5 = html5;
    SiteMap map;
    const CrawlRun run = RunCrawl(request, map);
    EXPECT_EQ(run.Options.Home, "docs/index.htm");
    EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - docs\\index.htm", "1 - docs\\a.htm"}))
        << (html5 ? "html5" : "classic");
  }
}

// The classic scanner reads upper-case tags and names no index file of its own; the
// HTML5 link source reads every tag and opens a directory's index.html or index.htm.
// Index files given are tried in either mode, and an empty list tries none.
TEST(RunCrawl, PicksTheLinkSourceAndTheIndexFilesByMode) {
  TempSite site;
  site.Write("index.htm", "<a href=\"a.htm\">a</a> <A HREF=\"b.htm\">b</A> <A HREF=\"dir/\">d</A>");
  site.Write("a.htm", "");
  site.Write("b.htm", "");
  site.Write("dir/index.html", "<p id=x>");
  using Files = std::vector<std::string>;
  const struct {
    const char* name;
    bool html5;
    std::optional<Files> index_files;
    Files tried;
    std::vector<std::string> tree;
  } cases[] = {
      {"classic", false, std::nullopt, {}, {"0 - index.htm", "1 - b.htm", "1 M dir/"}},
      {"classic-index-files-given",
       false,
       Files{"index.html"},
       {"index.html"},
       {"0 - index.htm", "1 - b.htm", "1 - dir/"}},
      {"html5",
       true,
       std::nullopt,
       {"index.html", "index.htm"},
       {"0 - index.htm", "1 - a.htm", "1 - b.htm", "1 - dir\\"}},
      {"html5-no-index-files",
       true,
       Files{},
       {},
       {"0 - index.htm", "1 - a.htm", "1 - b.htm", "1 M dir\\"}},
  };
  for (const auto& c : cases) {
    CrawlRequest request;
    request.BaseDir = site.Path();
    request.Home = "index.htm";
    request.Html5 = c.html5;
    request.IndexFiles = c.index_files;
    PageAnchors anchors;
    request.Anchors = &anchors;
    SiteMap map;
    const CrawlRun run = RunCrawl(request, map);
    EXPECT_EQ(run.IndexFiles, c.tried) << c.name;
    EXPECT_EQ(IndexFilesOf(request), c.tried) << c.name;
    EXPECT_EQ(run.Options.Html5, c.html5) << c.name;
    EXPECT_EQ(TreeLines(map), c.tree) << c.name;
    EXPECT_EQ(anchors.WasRead("index.htm"), c.html5) << c.name << ": anchors come with HTML5";
  }
}

}  // namespace
}  // namespace veltrane
