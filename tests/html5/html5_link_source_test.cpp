/*
 * Checks the links Html5LinkSource finds, first page by page and then through whole crawls.
 * LinksOf feeds it one page from memory and lists the addresses it gives. The crawl tests write a
 * small site to disk, hand the source to SiteCrawl through the options and look at the resulting
 * map, by its counts or as the text that Tree makes of it. The last test watches the file system
 * itself to see which pages are opened.
 */
#include "html5/html5_link_source.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "crawl/crawl_test_support.h"
#include "crawl/link_exclusion.h"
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
  // The page's own address reaches the source only through this link in the map, so it has to be
  // added before the first search; relative links are resolved against it.
  map.AddLink(Address("http", "Site.Test", page_path));
  Html5LinkSource source;
  PageReader page(MemoryPage(html));
  std::vector<std::string> links;
  LinkAddress address;
  while (source.FindNextLink(page, address, map)) {
    links.push_back(address.Scheme.ToString() + "|" + address.Host.ToString() + "|" +
                    address.Path.ToString());
    // The same address object takes the next link, so it is emptied to keep parts of this one out
    // of it.
    ClearAddress(address);
  }
  return links;
}

// Each link of a stylesheet has the line its url() or @import string stands on.
TEST(Html5LinkSource, EachLinkOfAStylesheetHasItsLine) {
  SiteMap map;
  map.SiteHost = "Site.Test";
  map.AddLink(Address("http", "Site.Test", "style.css"));
  Html5LinkSource source;
  PageReader page(MemoryPage("@import 'a.css';\r\nb { c: url(d.png) }\r\n\ne { f: url(g.png) }"));
  std::vector<std::uint32_t> lines;
  LinkAddress address;
  while (source.FindNextLink(page, address, map)) {
    lines.push_back(address.Line);
    ClearAddress(address);
  }
  EXPECT_EQ(lines, (std::vector<std::uint32_t>{1, 2, 4}));
}

TEST(Html5LinkSource, PathsAreBelowTheTopDirectoryWithBackslashes) {
  EXPECT_EQ(LinksOf("<a href=/top.htm></a><a href=b.htm></a><a href='../up.gif'></a>"
                    "<a href=HTTP://SITE.TEST/Docs/X.htm></a><a href=http://site.test:81/></a>",
                    "docs\\guide\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|top.htm", "http|Site.Test|docs\\guide\\b.htm",
                                      "http|Site.Test|docs\\up.gif", "http|Site.Test|Docs\\X.htm",
                                      "http|Site.Test|"}));
}

// Only paths on the site turn into names with backslashes. An offsite link keeps its path and
// query as in the URL, with the host in small letters.
TEST(Html5LinkSource, OtherHostsKeepTheirSlashes) {
  EXPECT_EQ(LinksOf("<a href=https://Other.Test/a/b.htm?q=1></a>", "index.htm"),
            std::vector<std::string>{"https|other.test|a/b.htm?q=1"});
}

TEST(Html5LinkSource, BaseHrefDecidesWhereRelativeLinksGo) {
  // "x.htm" is resolved against "/lib/" instead of the page's directory; "/y.htm" starts at the
  // top and is not affected.
  EXPECT_EQ(LinksOf("<head><base href='/lib/'></head><a href=x.htm></a><a href=/y.htm></a>",
                    "docs\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|lib\\x.htm", "http|Site.Test|y.htm"}));
  // A base on another host takes even a plain relative link off the site, so its path keeps the
  // forward slash.
  EXPECT_EQ(LinksOf("<base href=http://cdn.test/v2/><img src=pic.png>", "index.htm"),
            std::vector<std::string>{"http|cdn.test|v2/pic.png"});
}

TEST(Html5LinkSource, AFragmentAloneStaysALinkIntoThePage) {
  // The result is the page's directory and the fragment, without the page's name. For a page in
  // the top directory only "#top" remains.
  EXPECT_EQ(LinksOf("<a href='#top'></a><a href='#'></a>", "docs\\index.htm"),
            (std::vector<std::string>{"http|Site.Test|docs\\#top", "http|Site.Test|docs\\#"}));
  EXPECT_EQ(LinksOf("<a href='#top'></a>", "index.htm"),
            std::vector<std::string>{"http|Site.Test|#top"});
}

// A link left out must not end the search: "ok.htm" comes after both and is still found.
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
  SiteCrawlOptions options;
  // The options hold only a pointer, so the source has to outlive the crawl.
  options.Links = &source;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), options);
  // The 8 links are the home page, its five links and the two in a.htm; the one inside the comment
  // does not count. Missing is gone.htm. Circular are the home page's link to itself and
  // "Index.HTM", which is the same page in other letter case.
  EXPECT_EQ(map.LinkCount, 8);
  EXPECT_EQ(map.MissingCount, 1);
  EXPECT_EQ(map.CircularCount, 2);
  EXPECT_EQ(map.OffsiteCount, 1);
  // The crawl's progress object is gone by the time SiteCrawl returns, and was pumped while it
  // ran.
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_GT(log.pumps, 0);
}

// Asked for them, the crawl keeps the whole address of each offsite link, once per
// address: the port and the query kept, user info and the fragment left off.
TEST(Html5LinkSource, TheCrawlKeepsTheWholeAddressOfEachOffsiteLink) {
  TempSite site;
  site.Write("index.htm",
             "<a href='http://u:p@Away.Test:8080/a/../b?q=1#top'></a>"
             "<a href='https://away.test:443/c'></a><a href=//away.test/d></a>"
             "<a href='http://away.test:8080/b?q=1#other'></a><a href=ftp://site/f></a>"
             "<a href=here.htm></a>");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  Html5LinkSource source;
  ProgressLog log;
  SiteCrawlOptions options;
  options.KeepOffsiteAddresses = true;
  options.Links = &source;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), options);
  std::vector<std::string> kept;
  // Ids run from 0 without gaps, in the order in which the addresses were first met.
  for (std::uint32_t id = 0; id < map.OffsiteUrls.Size(); ++id) {
    kept.push_back(map.OffsiteUrls.Address(id));
  }
  // Five offsite links give four addresses, because the fourth link differs from the first only in
  // its fragment. The path "/a/../b" becomes "/b", the default port 443 is dropped, and
  // "//away.test/d" takes the page's scheme. The ftp link is offsite although its host is the
  // site's own.
  EXPECT_EQ(kept, (std::vector<std::string>{"http://away.test:8080/b?q=1", "https://away.test/c",
                                            "http://away.test/d", "ftp://site/f"}));
  const LinkNode* first = map.Root->FirstChild;
  EXPECT_EQ(map.OffsiteUrls.IdOf(*first), 0u);
  // Children stand in page order, so three steps from the first child lead to the fourth link.
  EXPECT_EQ(map.OffsiteUrls.IdOf(*first->Next->Next->Next), 0u) << "the same address again";
  // The shown text drops the port and keeps the fragment, the reverse of the kept address.
  EXPECT_EQ(DisplayText(*first), "http://away.test/b?q=1#top") << "the map shows it as before";
  // The home page is on the site, so it has no id.
  EXPECT_EQ(map.OffsiteUrls.IdOf(*map.Root), OffsiteAddresses::kNone);
}

// Without asking, nothing is kept.
TEST(Html5LinkSource, TheCrawlKeepsNoAddressUnlessAsked) {
  TempSite site;
  site.Write("index.htm", "<a href='http://away.test:8080/'></a>");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  Html5LinkSource source;
  ProgressLog log;
  SiteCrawlOptions options;
  options.Links = &source;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), options);
  // The link is still counted as offsite; only its address is not stored.
  EXPECT_EQ(map.OffsiteCount, 1);
  EXPECT_TRUE(map.OffsiteUrls.Empty());
}

// The crawled tree, a line per node: its depth in blanks, its text, and its kind.
std::string Tree(SiteMap& map) {
  // The walk moves the map's own cursor, which is why the map is not const. The root is printed
  // before the first step, hence the do loop; at depth 0 it gets no blanks.
  std::string tree;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    tree += std::string(static_cast<std::size_t>(map.Depth), ' ') + DisplayText(node);
    if (!node.Exists) tree += " missing";
    if (node.Circular) tree += " circular";
    if (node.Offsite) tree += " offsite";
    tree += "\n";
  } while (map.WalkStep());
  return tree;
}

// The map ends with this call, so the tree is returned as text. The scheme and host of the home
// address decide which links count as on the site.
std::string Crawled(const TempSite& site, Html5LinkSource& source, const LinkAddress& home) {
  SiteMap map;
  map.BaseDir = site.BaseDir();
  ProgressLog log;
  SiteCrawlOptions options;
  options.Links = &source;
  SiteCrawl(map, home, FakeProgressFactory(log), options);
  return Tree(map);
}

// A stylesheet is read once, like a page: its url() and @import targets are its
// links, resolved against its own address; a file linked as a stylesheet is one
// whatever its name.
TEST(Html5LinkSource, StylesheetsAreReadLikePages) {
  TempSite site;
  site.Write("index.htm",
             "<link rel=stylesheet href=style/main.css><link rel=stylesheet href=theme.php>"
             "<p style='background:url(img/p.png)'><a href=a.htm>a</a>");
  site.Write("style/main.css",
             "@import \"more.css\"; body{background:url(../img/bg.png)}"
             "@font-face{src:url(fonts/f.woff2)}");
  site.Write("style/more.css", "a{b:url(/img/bg.png)}");
  site.Write("theme.php", "a{b:url(img/t.png)}");
  site.Write("a.htm", "<link rel=stylesheet href=style/main.css><a href=theme.php>");
  for (const char* image : {"img/bg.png", "img/t.png", "img/p.png"}) site.Write(image, "PNG");
  Html5LinkSource source;
  // Targets are resolved from the stylesheet's own directory: "../img/bg.png" in style/main.css is
  // "img\bg.png", and "fonts/f.woff2" lies below "style". A second link to a stylesheet is
  // circular and not expanded again, while the image shown twice is marked neither time.
  EXPECT_EQ(Crawled(site, source, Address("http", "site", "index.htm")),
            "index.htm\n"
            " style\\main.css\n"
            "  style\\more.css\n"
            "   img\\bg.png\n"
            "  img\\bg.png\n"
            "  style\\fonts\\f.woff2 missing\n"
            " theme.php\n"
            "  img\\t.png\n"
            " img\\p.png\n"
            " a.htm\n"
            "  style\\main.css circular\n"
            "  theme.php circular\n");
}

// Frames are followed; a file: URL below the base directory is on the site, every
// other one and every other scheme offsite; https is http; a page is known by the
// last dot of its name.
TEST(Html5LinkSource, FramesFileLinksAndDottedPageNames) {
  TempSite site;
  site.Write("index.htm",
             "<frameset><frame src=menu.html><frame src=tkinter.messagebox.html></frameset>");
  // The temporary directory is known only at run time, so the file: URL is put together here. It
  // leads back to menu.html, which makes it circular.
  site.Write("menu.html", "<link rel=canonical href='file://" + site.Path("menu.html") +
                              "'><a href=file:///elsewhere/x.html>x</a>"
                              "<a href=ftp://site/pub/>ftp</a>"
                              "<a href=https://site/tkinter.messagebox.html>tk</a>");
  site.Write("tkinter.messagebox.html", "<img src=only-linked-here.png>");
  site.Write("only-linked-here.png", "PNG");
  Html5LinkSource source;
  // The crawl goes down into a link before it turns to the next one. The tkinter page is therefore
  // expanded below menu.html, and the frame that names it in index.htm comes later and is
  // circular.
  EXPECT_EQ(Crawled(site, source, Address("http", "site", "index.htm")),
            "index.htm\n"
            " menu.html\n"
            "  menu.html circular\n"
            "  file:///elsewhere/x.html offsite\n"
            "  ftp://site/pub/ offsite\n"
            "  tkinter.messagebox.html\n"
            "   only-linked-here.png\n"
            " tkinter.messagebox.html circular\n");
}

// Links below the published directory are on the site with that directory taken
// off; the same host outside it is offsite.
TEST(Html5LinkSource, ASiteUnderAPublishedDirectory) {
  TempSite site;
  site.Write("index.html",
             "<a href=/3/download.html></a><a href=/2/old.html></a>"
             "<a href=https://docs.python.org/3/library/os.html></a><a href=../x.html></a>");
  site.Write("download.html", "");
  site.Write("library/os.html", "<a href=../index.html></a><a href=/3/></a>");
  // "/3/" is the published directory: the link "/3/download.html" becomes "download.html", and the
  // home address is given without it.
  Html5LinkSource source(0, "/3/");
  // The home page stands for "/3/index.html", so "../x.html" leads to "/x.html", outside the
  // directory and offsite. The link to "/3/" itself leaves an empty path, and its line shows only
  // "missing" after the blanks.
  EXPECT_EQ(Crawled(site, source, Address("https", "docs.python.org", "index.html")),
            "index.html\n"
            " download.html\n"
            " https://docs.python.org/2/old.html offsite\n"
            " library\\os.html\n"
            "  index.html circular\n"
            "   missing\n"
            " https://docs.python.org/x.html offsite\n");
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
  SiteCrawlOptions options;
  options.Links = &source;
  SiteCrawl(map, Address("http", "site", "index.htm"), FakeProgressFactory(log), options);
  EXPECT_TRUE(CancelRequested);
  // The 1 is the home page; the 3 are the links taken up to the third pump, out of the 50 on the
  // page.
  EXPECT_EQ(map.LinkCount, 1 + 3) << "the links handed before the cancel are kept";
  // None of the linked files exist, so trying to open even one would raise this count.
  EXPECT_EQ(map.MissingCount, 0) << "no further file is opened";
}

// The files opened in `dir` while `run` runs, as inotify tells them; -1 when inotify
// cannot watch it.
int OpensIn(const std::string& dir, const std::function<void()>& run) {
  // Without IN_NONBLOCK the read below would wait forever once the queue is empty; with it, read
  // gives -1 and the loop ends.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  // The watch must be in place before the run. It covers the directory itself and the files
  // directly in it, but not its subdirectories.
  if (::inotify_add_watch(fd, dir.c_str(), IN_OPEN) < 0) {
    ::close(fd);
    return -1;
  }
  run();
  // The kernel may merge equal events that follow each other, so the number is dependable as zero
  // or not zero, which is how the test uses it.
  int opens = 0;
  // Events are read in place through a pointer to inotify_event, so the buffer needs that type's
  // alignment.
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
      // Events vary in size: each header is followed by len bytes that hold the name and its
      // padding.
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(fd);
  return opens;
}

// Neither the crawl nor the threads that parse pages ahead of it open a page that
// the exclusion matches; without the exclusion both read it.
TEST(Html5LinkSource, AnExcludedPageIsNeitherReadNorParsedAhead) {
  TempSite site;
  site.Write("index.html", "<a href=private/p.html>p</a> <a href=ok.html>ok</a>");
  site.Write("ok.html", "<a href=index.html>home</a>");
  site.Write("private/p.html", "<a href=q.html>q</a>");
  site.Write("private/q.html", "");
  // The second run proves that the watch notices opens at all; without it, a count of 0 in the
  // first would show little.
  for (const bool excluding : {true, false}) {
    SCOPED_TRACE(excluding ? "excluded" : "not excluded");
    LinkExclusion exclusion;
    exclusion.Add("^private/");
    SiteCrawlOptions options;
    if (excluding) options.Exclusion = &exclusion;
    SiteMap map;
    map.BaseDir = site.BaseDir();
    const int opens = OpensIn(site.Path("private"), [&] {
      // The source lives inside the watched call, so it is destroyed before the opens are counted.
      Html5LinkSource links(4);
      links.ReadAheadFromPageBytes(0);
      // The crawl and the parsing ahead are told about the exclusion separately. Without this
      // call, a page that the crawl skips could still be opened ahead of it.
      links.ExcludeFromParseAhead(options.Exclusion);
      options.Links = &links;
      SiteCrawl(map, Address("http", "site.test", "index.html"), nullptr, options);
    });
    if (opens < 0) GTEST_SKIP() << "inotify cannot watch the site";
    EXPECT_EQ(opens == 0, excluding) << opens << " opens";
    // The excluded link is still recorded in the map. It is just one, because q.html is linked
    // only from the page that is not read.
    EXPECT_EQ(map.Excluded.size(), excluding ? 1u : 0u);
  }
}

}  // namespace
}  // namespace veltrane
