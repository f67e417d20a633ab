#include "html5/page_parse_ahead.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crawl/crawl_test_support.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

using testing::TempSite;

// The tree of a crawl as text, one node a line: depth, kind, line and path.
std::string TreeOf(SiteMap& map) {
  std::string text;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    text += std::to_string(map.Depth) + " " + std::to_string(static_cast<int>(KindOf(node))) + " " +
            std::to_string(node.Line) + " " + node.Path.ToString() + "\n";
  } while (map.WalkStep());
  return text;
}

// A progress window whose pump runs `on_pump` with the pump's number, and may cancel.
class CallingProgress : public CrawlProgress {
 public:
  explicit CallingProgress(std::function<void(long)> on_pump) : on_pump_(std::move(on_pump)) {}
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override { on_pump_(++pumps_); }

 private:
  std::function<void(long)> on_pump_;
  long pumps_ = 0;
};

// The tree the crawl of `site` from `home` builds with `workers` threads reading ahead;
// `on_pump` is called at each pump of the progress window.
std::string Crawled(const TempSite& site, unsigned workers, const char* home = "index.html",
                    const std::function<void(long)>& on_pump = nullptr) {
  SiteMap map;
  map.BaseDir = site.BaseDir();
  Html5LinkSource source(workers);
  source.ReadAheadFromPageBytes(0);
  LinkAddress address;
  address.Scheme = "http";
  address.Host = "site.test";
  address.Path = home;
  CrawlProgressFactory progress;
  if (on_pump) {
    progress = [&on_pump](const Str255&) { return std::make_unique<CallingProgress>(on_pump); };
  }
  SiteCrawlOptions options;
  options.Links = &source;
  SiteCrawl(map, address, progress, options);
  return TreeOf(map) + std::to_string(map.LinkCount) + " links, " +
         std::to_string(map.MissingCount) + " missing\n";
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
  const std::string alone = Crawled(site, 0, "index.htm");
  EXPECT_NE(alone.find("missing"), std::string::npos);
  for (unsigned workers : {1u, 2u, 4u}) {
    SCOPED_TRACE(workers);
    EXPECT_EQ(Crawled(site, workers, "index.htm"), alone);
  }
}

// A page is read ahead at the address of the first link to it that a worker meets,
// which need not be where the crawl first reads it: the links that depend on the
// query or fragment of the page's address (a fragment alone, an empty reference, a
// query alone, a scheme alone) are resolved for the crawl's own address.
TEST(PageParseAhead, LinksThatDependOnThePageAddressAreTheCrawls) {
  TempSite site;
  site.Write("index.html", "<a href=a.html>a</a>\n<a href='p.html?x=a/b#f'>p</a>");
  site.Write("a.html", "<a href='p.html#frag'>p</a>\n<a href='sub/q.html?s=1'>q</a>");
  site.Write("p.html",
             "<a href='#top'>1</a>\n<a href=''>2</a>\n<a href='http:#x'>3</a>\n"
             "<a href=' ?q=2 '>4</a>\n<a href=q.html>5</a>\n<a href='HTTP:'>6</a>\n"
             "<a href='\t#tab'>7</a>\n<link rel=stylesheet href='#s'>");
  site.Write("sub/q.html",
             "<base href='../'><a href=''>1</a>\n<a href='#z'>2</a>\n"
             "<a href='p.html#y'>3</a>\n<a href='?only'>4</a>");
  site.Write("q.html", "<a href='#'>q</a>");
  const std::string alone = Crawled(site, 0);
  ASSERT_NE(alone.find("p.html#frag"), std::string::npos) << alone;
  for (int round = 0; round < 20; ++round) {
    for (unsigned workers : {1u, 4u}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, round " + std::to_string(round));
      EXPECT_EQ(Crawled(site, workers), alone);
    }
  }
}

// A page whose file is a symbolic link to another page is read under each name, its
// links resolved against each; a page and the link to it agree in every crawl.
TEST(PageParseAhead, APageReadUnderTwoNamesHasTheLinksOfEach) {
  TempSite site;
  site.Write("index.html", "<a href=p.html>p</a> <a href=sub/alias.html>alias</a>");
  site.Write("p.html", "<a href=x.html>x</a> <a href=#here>here</a>");
  site.Write("x.html", "");
  site.Write("sub/x.html", "");
  ASSERT_EQ(::symlink("../p.html", site.Path("sub/alias.html").c_str()), 0);
  const std::string alone = Crawled(site, 0);
  EXPECT_NE(alone.find("sub\\x.html"), std::string::npos) << alone;
  for (unsigned workers : {1u, 4u}) EXPECT_EQ(Crawled(site, workers), alone);
}

// The names closed after reading in the watched directory since the last call.
std::vector<std::string> ClosedNames(int watch) {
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

// A page that changes after a worker read it and before the crawl gets to it is read
// again by the crawl: its links are those of the file as the crawl opens it.
TEST(PageParseAhead, APageChangedAfterAWorkerReadItIsReadAgain) {
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    TempSite site;
    site.Write("index.html", "<a href=a.html>a</a> <a href=b.html>b</a>");
    site.Write("a.html", "<a href=index.html>home</a>");
    site.Write("b.html", "<a href=old.html>old</a>");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    if (::inotify_add_watch(watch, site.Path().c_str(), IN_CLOSE_NOWRITE) < 0) {
      ::close(watch);
      GTEST_SKIP() << "inotify cannot watch the site";
    }
    bool read_ahead = false;
    const std::string tree = Crawled(site, workers, "index.html", [&](long pump) {
      if (pump != 1) return;
      // The crawl is at the home page's first link; a worker reads b.html meanwhile.
      for (int wait = 0; wait < 2000 && !read_ahead; ++wait) {
        const std::vector<std::string> closed = ClosedNames(watch);
        read_ahead = std::find(closed.begin(), closed.end(), "b.html") != closed.end();
        if (!read_ahead) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      site.Write("b.html", "<a href=new.html>the new one</a>");
    });
    ::close(watch);
    EXPECT_TRUE(read_ahead) << "a worker read b.html ahead of the crawl";
    EXPECT_NE(tree.find("new.html"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("old.html"), std::string::npos) << tree;
    EXPECT_EQ(tree, Crawled(site, 0));
  }
}

// A cancel falls on the same pump whether or not the pages were read ahead: a page
// taken from a worker pumps as often as reading it would (once for each 4 KiB), and
// once for each link handed.
TEST(PageParseAhead, ACancelLeavesTheSameMapWithWorkers) {
  TempSite site;
  std::string home;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "p" + std::to_string(i) + ".html";
    home += "<a href=" + name + ">" + name + "</a>\n";
    site.Write(name, std::string(static_cast<std::size_t>(i) * 3000, ' ') + "<a href=p" +
                         std::to_string(i + 1) + ".html>next</a> <a href=#t>t</a>");
  }
  site.Write("index.html", home);
  for (long cancel_at : {1L, 13L, 15L, 20L, 31L}) {
    SCOPED_TRACE(cancel_at);
    const auto cancel = [cancel_at](long pump) {
      if (pump == cancel_at) CancelRequested = true;
    };
    const std::string alone = Crawled(site, 0, "index.html", cancel);
    CancelRequested = false;
    for (unsigned workers : {1u, 4u}) {
      EXPECT_EQ(Crawled(site, workers, "index.html", cancel), alone);
      CancelRequested = false;
    }
  }
}

// The names opened in the watched directory since the last call.
std::vector<std::string> OpenedNames(int watch) { return ClosedNames(watch); }

// A worker checks a page's name before it opens it, as the crawl's opener does: a
// FIFO or a directory named like a page is never opened (opening a FIFO can wake
// its writer, a device can act on it).
TEST(PageParseAhead, OnlyARegularFileIsOpened) {
  TempSite site;
  ASSERT_EQ(::mkfifo(site.Path("pipe.html").c_str(), 0644), 0);
  site.MakeDir("dir.html");
  site.Write("last.html", "<a href=x>");
  site.Write("index.html", "<a href=pipe.html>1</a><a href=dir.html>2</a><a href=last.html>3</a>");
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, site.Path().c_str(), IN_OPEN), 0);
  Crawled(site, 4);
  const std::vector<std::string> opened = OpenedNames(watch);
  ::close(watch);
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "pipe.html"), 0);
  EXPECT_GE(std::count(opened.begin(), opened.end(), "last.html"), 1);
}

std::vector<PageToParse> Pages(int count) {
  std::vector<PageToParse> pages;
  for (int i = 0; i < count; ++i) {
    PageToParse page;
    page.Page.Path = "p" + std::to_string(i) + ".html";
    page.FileName = page.Page.Path.ToString();
    pages.push_back(page);
  }
  return pages;
}

// Pages read ahead wait for the crawl within the bound; each is read once, by a
// worker or by the crawl, and handed under its own key, in whatever order the crawl
// asks for them.
TEST(PageParseAhead, WhatWaitsForTheCrawlIsBounded) {
  std::mutex mutex;
  std::map<std::string, int> reads;
  const PageParseAhead::Reader reader = [&](const PageToParse& page, PageReadAhead& ahead,
                                            PageParseAhead&) {
    std::lock_guard<std::mutex> lock(mutex);
    ++reads[page.FileName];
    ahead.Read = true;
    ahead.Links.AddWritten(page.FileName, 1, false);
  };
  const unsigned workers = 2;
  const std::size_t max_pages = 3;
  PageParseAhead ahead(workers, reader, max_pages);
  std::vector<PageToParse> pages = Pages(40);
  ahead.Queue(pages);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_LE(reads.size(), max_pages + workers) << "the workers pause at the bound";
  }
  int handed = 0;
  for (int i = 39; i >= 0; i -= 3) {
    const std::string key = "p" + std::to_string(i) + ".html";
    std::unique_ptr<PageReadAhead> page = ahead.Take(key);
    if (page == nullptr) continue;
    ++handed;
    EXPECT_EQ(page->Key, key);
    std::size_t offset = 0;
    ResolvedLinks::Link link;
    ASSERT_TRUE(page->Links.Next(offset, link));
    EXPECT_EQ(link.Path, key);
  }
  for (int i = 0; i < 40; ++i) ahead.Take("p" + std::to_string(i) + ".html");
  EXPECT_EQ(ahead.Take("never-queued.html"), nullptr);
  std::lock_guard<std::mutex> lock(mutex);
  for (const auto& [name, count] : reads) EXPECT_EQ(count, 1) << name;
  EXPECT_LE(handed, static_cast<int>(reads.size()));
}

}  // namespace
}  // namespace veltrane
