#include "html5/page_parse_ahead.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "crawl/crawl_test_support.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "oracle/html_link_fields.h"

namespace veltrane {
namespace {

using testing::TempSite;
using Urls = std::vector<std::string>;

std::vector<PageToParse> Pages(const std::vector<std::string>& names) {
  std::vector<PageToParse> pages;
  for (const std::string& name : names) pages.push_back({name, LinkAddress()});
  return pages;
}

TEST(PageParseAhead, TheLinksAreThoseOfTheBytesTheCrawlRead) {
  TempSite site;
  site.Write("a.htm", "<a href=old.htm>");
  for (unsigned workers : {0u, 1u, 4u}) {
    SCOPED_TRACE(workers);
    PageParseAhead ahead(workers, nullptr);
    ahead.Queue({}, Pages({site.Path("a.htm"), site.Path("missing.htm"), site.Path("a.htm")}));
    CrawlOrder order;
    bool ahead_done = false;
    // Whether or not a worker got there first, a page that changed since is parsed anew.
    EXPECT_EQ(
        testing::UrlsOf(ahead.Links(site.Path("a.htm"), "<a href=new.htm>", order, ahead_done)),
        Urls{"new.htm"});
    EXPECT_EQ(testing::UrlsOf(
                  ahead.Links(site.Path("missing.htm"), "<img src=x.gif>", order, ahead_done)),
              Urls{"x.gif"});
    EXPECT_EQ(testing::UrlsOf(
                  ahead.Links(site.Path("never-queued.htm"), "<a href=y>", order, ahead_done)),
              Urls{"y"});
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(ahead_done);
  }
}

// The names opened in the watched directory since the last call.
std::vector<std::string> OpenedNames(int watch) {
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0) names.emplace_back(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return names;
}

// A worker checks a page's name before it opens it, as the crawl's opener does: a
// FIFO or a directory named like a page is never opened (opening a FIFO can wake
// its writer, a device can act on it).
TEST(PageParseAhead, OnlyARegularFileIsOpened) {
  TempSite site;
  ASSERT_EQ(::mkfifo(site.Path("pipe.html").c_str(), 0644), 0);
  site.MakeDir("dir.html");
  site.Write("last.html", "<a href=x>");
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, site.Path().c_str(), IN_OPEN), 0);
  std::vector<std::string> opened;
  {
    PageParseAhead ahead(1, nullptr);
    ahead.Queue({}, Pages({site.Path("pipe.html"), site.Path("dir.html"), site.Path("last.html")}));
    // The one worker takes the pages in their order: once the last is open, it has
    // passed the others. A generous bound, should it never get there.
    for (int wait = 0; wait < 2000; ++wait) {
      const std::vector<std::string> now = OpenedNames(watch);
      opened.insert(opened.end(), now.begin(), now.end());
      if (std::find(opened.begin(), opened.end(), "last.html") != opened.end()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ::close(watch);
  EXPECT_EQ(opened, std::vector<std::string>{"last.html"});
}

TEST(PageParseAhead, AParseDoneAheadIsTakenWhenTheBytesAgree) {
  TempSite site;
  for (int i = 0; i < 20; ++i) {
    site.Write("p" + std::to_string(i) + ".htm", "<a href=n" + std::to_string(i) + ".htm>");
  }
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back(site.Path("p" + std::to_string(i) + ".htm"));
  // Each page leads the workers on to the next; at most two wait for the crawl.
  const PageParseAhead::Expander next = [&names](const LinkAddress& page, const HtmlLinks&) {
    const int i = std::stoi(page.Path.ToString());
    std::vector<PageToParse> pages;
    if (i + 1 < 20) pages.push_back({names[i + 1], LinkAddress()});
    if (!pages.empty()) pages.back().Page.Path = std::to_string(i + 1);
    return pages;
  };
  PageParseAhead ahead(2, next, 2);
  std::vector<PageToParse> first = Pages({names[0]});
  first[0].Page.Path = "0";
  ahead.Queue({}, first);
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    CrawlOrder order;
    bool ahead_done = false;
    EXPECT_EQ(testing::UrlsOf(ahead.Links(names[i], "<a href=n" + n + ".htm>", order, ahead_done)),
              Urls{"n" + n + ".htm"});
    EXPECT_EQ(order, CrawlOrder(static_cast<std::size_t>(i) + 1, 1)) << "the first link each time";
    // As the crawl does: the page it read had its links queued, whoever parsed it.
    if (i + 1 < 20) {
      std::vector<PageToParse> next = Pages({names[i + 1]});
      next[0].Page.Path = std::to_string(i + 1);
      ahead.Queue(order, next);
    }
  }
}

// The tree of a crawl as text, one node a line: depth, kind and path.
std::string TreeOf(SiteMap& map) {
  std::string text;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    text += std::to_string(map.Depth) + " " + std::to_string(static_cast<int>(KindOf(node))) + " " +
            node.Path.ToString() + "\n";
  } while (map.WalkStep());
  return text;
}

TEST(PageParseAhead, ACrawlWithWorkersBuildsTheSameTree) {
  TempSite site;
  const int pages = 300;
  for (int n = 0; n < pages; ++n) {
    std::string text;
    for (int child : {2 * n + 1, 2 * n + 2, n / 2, n + 7}) {
      text += "<a href='/d" + std::to_string(child % 7) + "/p" + std::to_string(child) +
              ".htm'>x</a>\n";
    }
    site.Write("d" + std::to_string(n % 7) + "/p" + std::to_string(n) + ".htm", text);
  }
  site.Write("index.htm", "<a href=d0/p0.htm>start</a>");
  std::vector<std::string> trees;
  for (unsigned workers : {0u, 4u}) {
    SiteMap map;
    map.BaseDir = site.BaseDir();
    Html5LinkSource source(workers);
    LinkAddress home;
    home.Path = "index.htm";
    SiteCrawlOptions options;
    options.Links = &source;
    SiteCrawl(map, home, nullptr, options);
    EXPECT_GT(map.MissingCount, 0);
    trees.push_back(TreeOf(map));
  }
  EXPECT_EQ(trees[0], trees[1]);
}

}  // namespace
}  // namespace veltrane
