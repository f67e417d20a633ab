/*
 * Crawls small sites on disk and checks the resulting map, its totals and what the progress window
 * was told. A test gets its pages from a checked-in fixture or writes them to a temporary
 * directory, puts that directory in the map's BaseDir and then runs SiteCrawl from a home page.
 * TreeLines and CountsOf turn the map into plain values to compare, while a ProgressLog keeps what
 * a fake window saw after the window itself is gone. The active window and the cancel flag are
 * shared by the whole process, so tests that touch them also check or restore the state they
 * leave. A table at the end checks IsHtmlName, which decides whether a found file is read for
 * links.
 */
#include "crawl/site_crawl.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/tree_lines.h"
#include "crawl_test_support.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

using testing::FakeProgressFactory;
using testing::OpenDescriptorCount;
using testing::ProgressLog;
using testing::TempSite;
using testing::TreeLines;

// The trailing backslash belongs to the result: it is used as BaseDir, which other tests here also
// end in a backslash when they build it by hand.
std::string Fixture(const std::string& scenario) {
  return std::string(VELTRANE_FIXTURES_DIR) + "/" + scenario + "\\";
}

LinkAddress Home(const std::string& path) {
  LinkAddress home;
  home.Host = "site";
  home.Scheme = "http";
  home.Path = path;
  return home;
}

// Filled by position, so the order of the fields is part of every expectation: links, missing,
// circular, offsite. The root counts as a link, so a home page alone gives 1. In the test macros
// the braces need parentheses around them, because the preprocessor would split the list at its
// commas.
struct Counts {
  int links, missing, circular, offsite;
  bool operator==(const Counts& o) const {
    return links == o.links && missing == o.missing && circular == o.circular &&
           offsite == o.offsite;
  }
};

// GoogleTest finds this by argument lookup and prints named totals when a comparison fails, in
// place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.links << " links, " << c.missing << " missing, " << c.circular << " circular, "
             << c.offsite << " offsite";
}

Counts CountsOf(const SiteMap& map) {
  return {map.LinkCount, map.MissingCount, map.CircularCount, map.OffsiteCount};
}

// Crawls `base_dir` from `home` with a fake progress window.
void Crawl(SiteMap& map, const std::string& base_dir, const std::string& home, ProgressLog& log) {
  // Has to be set before the crawl starts, since SiteCrawl gets the directory only through the
  // map.
  map.BaseDir = base_dir;
  SiteCrawl(map, Home(home), FakeProgressFactory(log));
}

// The directory is empty, so the root is the only node: it is counted once as a link and once as
// missing.
TEST(SiteCrawl, MissingHomePage) {
  TempSite site;
  SiteMap map;
  ProgressLog log;
  Crawl(map, site.BaseDir(), "index.htm", log);
  EXPECT_EQ(CountsOf(map), (Counts{1, 1, 0, 0}));
  EXPECT_FALSE(map.Root->Exists);
}

// The file is found but its name is not an HTML name. Reading a page pumps the window for its
// bytes, so zero pumps show that the content was left alone.
TEST(SiteCrawl, HomePageThatIsNotHtmlIsNotRead) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("not_html_home"), "home.txt", log);
  EXPECT_EQ(CountsOf(map), (Counts{1, 0, 0, 0}));
  EXPECT_TRUE(map.Root->Exists);
  EXPECT_EQ(log.pumps, 0);
}

TEST(SiteCrawl, PageLinkingToItselfIsCircular) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("self_link"), "index.htm", log);
  // A tree line is the depth, a mark and the path. The marks are "-" for an ordinary link, "M"
  // missing, "C" circular and "O" offsite; an "i" after the mark means the file was found only by
  // ignoring letter case.
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - index.htm", "1 C index.htm"}));
  EXPECT_EQ(CountsOf(map), (Counts{2, 0, 1, 0}));
}

// The first link to a.htm carries the child b.gif. The second has no children, because the page
// was already read by the time that link was visited.
TEST(SiteCrawl, SecondLinkToAPageIsCircularAfterTheFirstWasParsed) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("two_links"), "index.htm", log);
  EXPECT_EQ(TreeLines(map),
            (std::vector<std::string>{"0 - index.htm", "1 - a.htm", "2 - b.gif", "1 C a.htm"}));
  EXPECT_EQ(map.Cursor, map.Root) << "a completed walk ends on the root";
  EXPECT_EQ(map.Depth, 0);
}

// A page is recognised by the file it leads to, not by the spelling of the link: PAGE.HTM is
// circular after Page.htm, and the "i" tells that its own spelling did not match.
TEST(SiteCrawl, LinksDifferingInLetterCaseAreOnePage) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("letter_case"), "index.htm", log);
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - index.htm", "1 - Page.htm",
                                                      "2 -i Pic.GIF", "1 Ci PAGE.HTM"}));
  EXPECT_EQ(CountsOf(map), (Counts{4, 0, 1, 0}));
}

TEST(SiteCrawl, RepeatedLinksKeepHowTheirFileWasFound) {
  // Linked again in the same spelling, a page found only ignoring case is circular and
  // still found ignoring case, and so is an image; their files are not opened again.
  TempSite site;
  site.Write("index.htm",
             "<A \"Docs/Page.htm\"> <IMG \"Logo.GIF\"> <A \"Docs/Page.htm\"> <IMG \"Logo.GIF\">");
  site.Write("docs/page.htm", "no links");
  site.Write("logo.gif", "GIF");
  SiteMap map;
  ProgressLog log;
  Crawl(map, site.BaseDir(), "index.htm", log);
  EXPECT_EQ(TreeLines(map),
            (std::vector<std::string>{"0 - index.htm", "1 -i Docs/Page.htm", "1 -i Logo.GIF",
                                      "1 Ci Docs/Page.htm", "1 -i Logo.GIF"}));
  // Five links are the root, two to the page and two to the image. Only the repeated page is
  // circular, as an image has no links to follow and stays ordinary however often it is linked.
  EXPECT_EQ(CountsOf(map), (Counts{5, 0, 1, 0}));
}

TEST(SiteCrawl, LinkedFilesFoundAsABrowserFindsThem) {
  // Dot segments go before the file system sees the name, whatever directories exist;
  // the exact spelling of each level wins over a twin that differs in letter case.
  TempSite outer;
  // Lies above the crawled directory "site". Its link to outside.gif would show in the tree if the
  // last link of the home page could climb out to it.
  outer.Write("secret.htm", "<A \"outside.gif\">");
  outer.Write(
      "site/index.htm",
      "<A \"nodir/../a.htm\"> <A \"/a/p.htm\"> <A \"a.htm/\"> <A \"nodir/../../secret.htm\">");
  outer.Write("site/a.htm", "<IMG \"a.gif\">");  // not read: "./a.htm" is no HTML name
  // The two files differ only in letter case, so this needs a case-sensitive file system. The link
  // "/a/p.htm" reaches directory "A" by ignoring case, then must take the exact "p.htm"; the child
  // right.gif, not wrong.gif, tells which file was read.
  outer.Write("site/A/P.HTM", "<A \"wrong.gif\">");
  outer.Write("site/A/p.htm", "<A \"right.gif\">");
  outer.Write("site/A/right.gif", "GIF");
  SiteMap map;
  ProgressLog log;
  Crawl(map, outer.Path("site") + "\\", "index.htm", log);
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - index.htm", "1 - nodir/../a.htm",
                                                      "1 -i a\\p.htm", "2 -i a\\right.gif",
                                                      "1 M a.htm/", "1 M nodir/../../secret.htm"}));
}

TEST(SiteCrawl, OffsiteNeverOpenedAndImagesAreOrdinaryEachTime) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("offsite_images"), "index.htm", log);
  EXPECT_EQ(TreeLines(map),
            (std::vector<std::string>{
                "0 - index.htm", "1 O http://other/index.htm", "1 O http://other/nothing.htm",
                "1 - logo.gif", "1 M missing.gif", "1 - docs\\page.htm", "2 - docs\\../logo.gif"}));
  // Seven links are the root, two offsite, logo.gif, missing.gif, docs\page.htm and logo.gif again
  // through the docs directory. The second logo.gif is not circular, and offsite links do not
  // count as missing.
  EXPECT_EQ(CountsOf(map), (Counts{7, 1, 0, 2}));
  EXPECT_EQ(log.statuses, (std::vector<std::string>{"index.htm", "index.htm", "index.htm",
                                                    "nothing.htm", "logo.gif", "missing.gif",
                                                    "docs\\page.htm", "docs\\../logo.gif"}))
      << "every node's Path is shown, offsite ones too";
  EXPECT_EQ(log.invalidations, 8);
}

TEST(SiteCrawl, KeepsTheWholeAddressOfEachOffsiteLinkWhenAsked) {
  SiteMap map;
  map.BaseDir = Fixture("offsite_images");
  ProgressLog log;
  SiteCrawlOptions options;
  options.KeepOffsiteAddresses = true;
  SiteCrawl(map, Home("index.htm"), FakeProgressFactory(log), options);
  ASSERT_EQ(map.OffsiteUrls.Size(), 2u);
  EXPECT_EQ(map.OffsiteUrls.Address(0), "http://other/index.htm");
  EXPECT_EQ(map.OffsiteUrls.Address(1), "http://other/nothing.htm");
  // Ids start at 0 in the order the links were met. The root's second child is the link to
  // nothing.htm, so its id is 1.
  EXPECT_EQ(map.OffsiteUrls.IdOf(*map.Root->FirstChild->Next), 1u);
  EXPECT_EQ(CountsOf(map), (Counts{7, 1, 0, 2})) << "the crawl is the same";
}

// The query or fragment is cut off to find the file, but the HTML name check sees the name with
// it. So "list.html?sort=1" is read, as its extension still begins with "html", while
// "page.htm#top" is found and not read.
TEST(SiteCrawl, FragmentsAndQueriesLeaveTheNameButStayInThePath) {
  SiteMap map;
  ProgressLog log;
  Crawl(map, Fixture("fragments"), "index.htm", log);
  EXPECT_EQ(TreeLines(map),
            (std::vector<std::string>{"0 - index.htm",
                                      "1 - page.htm#top",  // exists, and "htm#top" is no HTML name
                                      "1 - #here", "1 - docs\\#a",  // into a page: nothing opened
                                      "1 - list.html?sort=1", "2 - dot.gif",
                                      "1 C list.html#end",  // the same page: not read again
                                      "1 C list.html?sort=1"}));
  EXPECT_EQ(CountsOf(map), (Counts{8, 0, 2, 0}));
  EXPECT_EQ(map.Visited.Size(), 2u) << "index.htm and list.html";
}

// A link to a directory opens the first index file that is there, read as a page at
// the directory's name followed by the file's name, so its links are resolved inside
// the directory, and the page linked by that path, or through another spelling of
// the directory, is the same page. A directory without an index file, and any
// directory when there are no index files to try, is missing.
TEST(SiteCrawl, ADirectoryIsReadAsItsIndexPage) {
  // The two index pages of docs link to different files, so the child in the tree tells which one
  // was read: page.htm comes from index.htm, other.htm from default.htm. The link "pct%25\" must
  // be decoded to reach the directory "pct%".
  TempSite site;
  site.Write("index.htm",
             "<A HREF=\"docs\\\">d</A> <A HREF=\"docs\">d</A> <A HREF=\"docs\\index.htm\">i</A>"
             " <A HREF=\"empty\\\">e</A> <A HREF=\"pct%25\\\">p</A> <A HREF=\"docs?q=1\">q</A>"
             " <A HREF=\"docs\\.\\\">.</A>");
  site.Write("docs/index.htm", "<A HREF=\"page.htm\">p</A>");
  site.Write("docs/default.htm", "<A HREF=\"other.htm\">o</A>");
  site.Write("docs/page.htm", "");
  site.Write("pct%/default.htm", "");
  site.MakeDir("empty");
  // In the last case default.htm is tried first, so "docs\" is read as docs\default.htm. The later
  // link to docs\index.htm is then a different page and is read in its own right, where the case
  // before it has it circular.
  const struct {
    const char* name;
    std::vector<std::string> index_files;
    std::vector<std::string> tree;
  } cases[] = {
      {"no-index-files",
       {},
       {"0 - index.htm", "1 M docs\\", "1 M docs", "1 - docs\\index.htm", "2 - docs\\page.htm",
        "1 M empty\\", "1 M pct%25\\", "1 M docs?q=1", "1 M docs\\.\\"}},
      {"first-that-is-there",
       {"index.html", "index.htm", "default.htm"},
       {"0 - index.htm", "1 - docs\\", "2 - docs\\page.htm", "1 C docs", "1 C docs\\index.htm",
        "1 M empty\\", "1 - pct%25\\", "1 C docs?q=1", "1 C docs\\.\\"}},
      {"in-the-order-given",
       {"default.htm", "index.htm"},
       {"0 - index.htm", "1 - docs\\", "2 M docs\\other.htm", "1 C docs", "1 - docs\\index.htm",
        "2 - docs\\page.htm", "1 M empty\\", "1 - pct%25\\", "1 C docs?q=1", "1 C docs\\.\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SiteMap map;
    map.BaseDir = site.BaseDir();
    SiteCrawlOptions options;
    options.IndexFiles = c.index_files;
    // A null factory crawls without a progress window; only the tree matters here.
    SiteCrawl(map, Home("index.htm"), nullptr, options);
    EXPECT_EQ(TreeLines(map), c.tree);
  }
}

// An index file's name is a name, whatever it holds: "p.htm?x.htm" is not the page
// p.htm with a query, so the directory's index page is read, not taken as p.htm.
TEST(SiteCrawl, AnIndexFileNameWithAQuestionMarkIsItsOwnPage) {
  TempSite site;
  site.Write("index.htm", "<A HREF=\"docs/p.htm\">p</A> <A HREF=\"docs/\">d</A>");
  site.Write("docs/p.htm", "");
  // q.htm is never written, so it shows as missing. Its line below "docs/" is the proof wanted:
  // p.htm is empty, so that child can only come from this file.
  site.Write("docs/p.htm?x.htm", "<A HREF=\"q.htm\">q</A>");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  SiteCrawlOptions options;
  options.IndexFiles = {"p.htm?x.htm"};
  SiteCrawl(map, Home("index.htm"), nullptr, options);
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - index.htm", "1 - docs/p.htm",
                                                      "1 - docs/", "2 M docs\\q.htm"}));
}

// Symbolic links to "." and ".." make every path through them new: a directory
// whose index page was read at an ancestor is circular where it is met again below
// it, so the crawl ends; the same directory met beside itself (an alias, not below
// it) is read once under each name, as a browser fetches both.
TEST(SiteCrawl, ADirectoryMetAgainBelowItsOwnIndexPageIsCircular) {
  TempSite site;
  site.Write("index.htm", "<A HREF=\"loop/\">l</A> <A HREF=\"alias/\">a</A>");
  site.Write("loop/index.htm",
             "<A HREF=\"self/\">s</A> <A HREF=\"up/\">u</A> <A HREF=\"self/a.htm\">a</A>");
  site.Write("loop/a.htm", "<A HREF=\"self/self/\">s</A>");
  // "self" leads back to loop, "up" to the site's root, and "alias" is a second name for loop
  // beside it. Followed without a check, loop/self/self/ and so on would never end.
  ASSERT_EQ(::symlink(".", site.Path("loop/self").c_str()), 0);
  ASSERT_EQ(::symlink("..", site.Path("loop/up").c_str()), 0);
  ASSERT_EQ(::symlink("loop", site.Path("alias").c_str()), 0);
  SiteMap map;
  map.BaseDir = site.BaseDir();
  SiteCrawlOptions options;
  options.IndexFiles = {"index.htm"};
  SiteCrawl(map, Home("index.htm"), nullptr, options);
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{
                                "0 - index.htm",
                                "1 - loop/",
                                "2 C loop\\self/",
                                "2 - loop\\up/",
                                "3 C loop\\up\\loop/",
                                "3 C loop\\up\\alias/",
                                "2 - loop\\self/a.htm",
                                "3 C loop\\self/self/",
                                "1 - alias/",
                                "2 C alias\\self/",
                                "2 - alias\\up/",
                                "3 C alias\\up\\loop/",
                                "3 C alias\\up\\alias/",
                                "2 - alias\\self/a.htm",
                                "3 C alias\\self/self/",
                            }));
}

// As a case-sensitive web server answers: a name whose exact spelling is not there
// is missing, even where a file or an index page matches it ignoring letter case,
// and even after the page it names ignoring case was read.
TEST(SiteCrawl, CaseSensitiveCrawlMakesCaseOnlyMatchesMissing) {
  TempSite site;
  site.Write("index.htm",
             "<A HREF=\"a.htm\">a</A> <A HREF=\"A.htm\">A</A> <A HREF=\"Pics\\logo.gif\">p</A>"
             " <A HREF=\"docs\\\">d</A>");
  // Read before the link "A.htm" is reached. With case ignored that link is circular; in the
  // case-sensitive crawl it must be missing, so the earlier visit may not answer for it.
  site.Write("a.htm", "");
  site.Write("pics/logo.gif", "GIF89a");
  // Differs in case from the index file name "index.html" given below, so the directory itself
  // counts as missing in the case-sensitive crawl.
  site.Write("docs/INDEX.html", "");
  const struct {
    const char* name;
    bool case_sensitive;
    std::vector<std::string> tree;
  } cases[] = {
      {"letter-case-ignored",
       false,
       {"0 - index.htm", "1 - a.htm", "1 Ci A.htm", "1 -i Pics\\logo.gif", "1 -i docs\\"}},
      {"case-sensitive",
       true,
       {"0 - index.htm", "1 - a.htm", "1 M A.htm", "1 M Pics\\logo.gif", "1 M docs\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, so a descriptor left open by one crawl is not blamed on the
    // next.
    const int open_before = OpenDescriptorCount();
    SiteMap map;
    map.BaseDir = site.BaseDir();
    SiteCrawlOptions options;
    options.IndexFiles = {"index.html"};
    options.CaseSensitive = c.case_sensitive;
    SiteCrawl(map, Home("index.htm"), nullptr, options);
    EXPECT_EQ(TreeLines(map), c.tree);
    EXPECT_EQ(OpenDescriptorCount(), open_before) << "a file refused is closed";
  }
}

TEST(SiteCrawl, ProgressWindowLifetimeAndHomePage) {
  TempSite site;
  site.Write("index.htm", "<A \"a.htm\">");
  site.Write("a.htm", "no links");
  SiteMap map;
  ProgressLog log;
  // Only shows that the factory ran. SiteCrawl owns the window and has destroyed it by the time it
  // returns, so this pointer may be compared with null but not followed.
  CrawlProgress* seen_during_crawl = nullptr;
  map.BaseDir = site.BaseDir();
  SiteCrawl(map, Home("index.htm"), [&](const Str255& home_path) {
    log.home_paths.push_back(home_path.ToString());
    auto progress = std::make_unique<testing::FakeProgress>(log);
    seen_during_crawl = progress.get();
    return progress;
  });
  EXPECT_EQ(log.home_paths, std::vector<std::string>{"index.htm"});
  EXPECT_EQ(log.statuses, (std::vector<std::string>{"index.htm", "index.htm", "a.htm"}));
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_NE(seen_during_crawl, nullptr);
  EXPECT_EQ(ActiveProgressWindow, nullptr);
  // The tag in index.htm costs two pumps, its "<" and one after the quoted name, because the bytes
  // inside a tag do not pump. The eight bytes of "no links" cost one each.
  EXPECT_EQ(log.pumps, 2 + 8) << "one pump per top-level byte of the pages read";
}

TEST(SiteCrawl, PumpsReachTheWindowMadeByTheFactory) {
  TempSite site;
  site.Write("index.htm", "abc");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  ProgressLog log;
  bool active_was_the_window = false;
  SiteCrawl(map, Home("index.htm"), [&](const Str255&) {
    // The window refers to the log and the flag instead of holding them, so both must outlive it;
    // they are locals of the test, while the window dies inside SiteCrawl.
    struct Checking : testing::FakeProgress {
      Checking(ProgressLog& l, bool& flag) : FakeProgress(l), flag_(flag) {}
      void PumpMessages() override {
        // Each pump overwrites the flag, so what is checked after the crawl is the answer at the
        // last of the three pumps.
        flag_ = ActiveProgressWindow == this;
        FakeProgress::PumpMessages();
      }
      bool& flag_;
    };
    return std::make_unique<Checking>(log, active_was_the_window);
  });
  EXPECT_TRUE(active_was_the_window);
  EXPECT_EQ(log.pumps, 3);
}

// A window that shows nothing is told each file and nothing else: never pumped, never
// invalidated, never the active window. A cancel it sets when told a file (as Ctrl+C is
// seen by the quiet terminal progress) stops the crawl there: that file is not read.
TEST(SiteCrawl, AWindowThatShowsNothingIsOnlyToldEachFile) {
  TempSite site;
  site.Write("index.htm", "ab<A \"a.htm\">cd<A \"b.htm\">");
  site.Write("a.htm", "<A \"c.htm\">");
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "to the end");
    SiteMap map;
    map.BaseDir = site.BaseDir();
    ProgressLog log;
    bool active_seen = false;
    SiteCrawl(map, Home("index.htm"), [&](const Str255&) {
      struct Quiet : testing::FakeProgress {
        Quiet(ProgressLog& l, bool& active, bool cancel)
            : FakeProgress(l), active_(active), cancel_(cancel) {}
        void SetStatus(const Str255& path) override {
          // Collected with "or", so one sighting of an active window during any status call is
          // kept to the end.
          active_ = active_ || ActiveProgressWindow != nullptr;
          FakeProgress::SetStatus(path);
          // The flag is set inside the status call for a.htm, before that page is opened, so its
          // link to c.htm must never appear.
          if (cancel_ && path == "a.htm") CancelRequested = true;
        }
        bool ShowsProgress() const override { return false; }
        bool& active_;
        bool cancel_;
      };
      return std::make_unique<Quiet>(log, active_seen, cancel);
    });
    EXPECT_EQ(log.pumps, 0);
    EXPECT_EQ(log.invalidations, 0);
    EXPECT_FALSE(active_seen);
    // The walk goes down before it goes on: c.htm, linked from a.htm, is told before b.htm, though
    // b.htm was found earlier on the home page.
    const std::vector<std::string> all = {"index.htm", "index.htm", "a.htm", "c.htm", "b.htm"};
    EXPECT_EQ(log.statuses, cancel ? std::vector<std::string>(all.begin(), all.begin() + 3) : all);
    // The home page is read to its end before a.htm is visited, so the cancelled crawl still
    // counts the root, a.htm and b.htm. None is missing, as b.htm was never looked for. The full
    // crawl adds c.htm and finds both b.htm and c.htm missing.
    EXPECT_EQ(CountsOf(map), cancel ? (Counts{3, 0, 0, 0}) : (Counts{4, 2, 0, 0}));
  }
}

TEST(SiteCrawl, TheProgressWindowIsGivenTheWholeHomePath) {
  TempSite site;
  SiteMap map;
  ProgressLog log;
  // A path of 200 characters still fits a Str255 and must arrive uncut. No such file exists, so
  // this also shows that the window is made for a missing home page.
  Crawl(map, site.BaseDir(), std::string(200, 'p'), log);
  ASSERT_EQ(log.home_paths.size(), 1u);
  EXPECT_EQ(log.home_paths[0], std::string(200, 'p'));
}

TEST(SiteCrawl, RunsWithoutProgressWindow) {
  SiteMap map;
  map.BaseDir = Fixture("two_links");
  // An empty factory means no window at all. The totals are those of the same fixture crawled with
  // one: four links, one of them circular.
  SiteCrawl(map, Home("index.htm"), CrawlProgressFactory());
  EXPECT_EQ(CountsOf(map), (Counts{4, 0, 1, 0}));
  EXPECT_EQ(ActiveProgressWindow, nullptr);
}

TEST(SiteCrawl, CancelWhileTheHomePageIsRead) {
  // Pump 13 is the "<" of the second tag: that tag is still read, then nothing more.
  TempSite site;
  site.Write("index.htm", "<A \"a.htm\">" + std::string(10, 'x') + "<A \"b.htm\">" +
                              std::string(10, 'x') + "<A \"c.htm\">");
  site.Write("a.htm", "<A \"deeper.htm\">");
  SiteMap map;
  ProgressLog log;
  // The first tag takes pumps 1 and 2, the ten "x" take 3 to 12, so pump 13 falls on the second
  // "<". The node for b.htm is still added, while c.htm is never reached.
  log.cancel_at_pump = 13;
  Crawl(map, site.BaseDir(), "index.htm", log);
  EXPECT_EQ(TreeLines(map), (std::vector<std::string>{"0 - index.htm", "1 - a.htm", "1 - b.htm"}))
      << "b.htm is missing on disk but was never opened";
  EXPECT_EQ(CountsOf(map), (Counts{3, 0, 0, 0}));
  EXPECT_EQ(log.pumps, 13);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(ActiveProgressWindow, nullptr);
  EXPECT_TRUE(CancelRequested) << "stays set until the next map";
  // Clears the shared flag so that the cancel does not reach beyond this test.
  CancelRequested = false;
}

TEST(SiteCrawl, FileSystemOddities) {
  TempSite outer;
  outer.Write("outside.htm", "<A \"never.htm\">");
  // A second name for the same directory, not a copy. The crawl starts in its "site" subdirectory,
  // which puts outside.htm one level above the base.
  TempSite& site = outer;
  site.Write("site/index.htm",
             "<A \"pipe.htm\"> <A \"dir.htm\"> <A \"../outside.htm\"> <A \"My%20Page.htm\">"
             " <A \"/Docs/Deep.HTM\">");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the crawl
  // must report it as missing without hanging on it. A directory with a page's name is missing
  // too.
  ASSERT_EQ(::mkfifo(site.Path("site/pipe.htm").c_str(), 0644), 0);
  site.MakeDir("site/dir.htm");
  site.Write("site/my page.htm", "<IMG \"x.gif\">");
  site.Write("site/docs/deep.htm", "");
  // A link inside the site is followed: x.gif is found through it. Its target is a page, but the
  // name that was linked is not an HTML name, so nothing is read from it.
  std::filesystem::create_symlink("my page.htm", site.Path("site/x.gif"));
  ::chmod(site.Path("site/docs/deep.htm").c_str(), 0444);
  SiteMap map;
  ProgressLog log;
  Crawl(map, site.Path("site") + "\\", "index.htm", log);
  EXPECT_EQ(TreeLines(map),
            (std::vector<std::string>{"0 - index.htm", "1 M pipe.htm", "1 M dir.htm",
                                      "1 M ../outside.htm", "1 -i My%20Page.htm", "2 - x.gif",
                                      "1 -i Docs\\Deep.HTM"}));
}

TEST(SiteCrawl, ManyImagesAllFoundWithFewDescriptors) {
  TempSite site;
  std::string home;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "img" + std::to_string(i) + ".gif";
    site.Write(name, "GIF");
    home += "<IMG SRC=\"" + name + "\">\n";
  }
  site.Write("index.htm", home);
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  // Leaves room for about four more descriptors while 300 images are looked up, so a crawl that
  // kept one open per image would run out. Only the soft limit is lowered, which lets the test
  // raise it again before it checks the result.
  tight.rlim_cur = static_cast<rlim_t>(OpenDescriptorCount() + 4);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  SiteMap map;
  ProgressLog log;
  Crawl(map, site.BaseDir(), "index.htm", log);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(CountsOf(map), (Counts{301, 0, 0, 0}));
}

// Each page links to the next, so the crawl goes down 2000 levels. A page has to be closed before
// its links are followed, or one descriptor would stay open per level.
TEST(SiteCrawl, DeepChainClosesEveryFileAndKeepsOneOpen) {
  constexpr int kPages = 2000;
  TempSite site;
  for (int i = 0; i < kPages; ++i) {
    const std::string next =
        i + 1 < kPages ? "<A HREF=\"p" + std::to_string(i + 1) + ".htm\">" : "";
    site.Write("p" + std::to_string(i) + ".htm", next);
  }
  const int before = OpenDescriptorCount();
  int most_open = 0;
  ProgressLog log;
  SiteMap map;
  map.BaseDir = site.BaseDir();
  SiteCrawl(map, Home("p0.htm"), [&](const Str255&) {
    struct Counting : testing::FakeProgress {
      Counting(ProgressLog& l, int& most) : FakeProgress(l), most_(most) {}
      // Samples the count while a page is being read, the moment its file is open. The base method
      // is not called, so the log counts no pumps here.
      void PumpMessages() override { most_ = std::max(most_, OpenDescriptorCount()); }
      int& most_;
    };
    return std::make_unique<Counting>(log, most_open);
  });
  EXPECT_EQ(CountsOf(map), (Counts{kPages, 0, 0, 0}));
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(most_open, before + 1) << "the page being read, nothing more";
  int deepest = 0;
  map.StartWalk();
  // The body runs before the first step so that the root is measured too. With the root at depth
  // 0, the last of 2000 pages is at 1999.
  do deepest = std::max(deepest, map.Depth);
  while (map.WalkStep());
  EXPECT_EQ(deepest, kPages - 1);
}

struct HtmlNameCase {
  const char* path;
  bool html;
};

// The rows fit one rule: what follows the first dot, or the whole name if it has no dot, must be
// exactly "htm" or begin with "html", in any letter case. So "page.html5" and "a.html#top" pass,
// while "page.htm#top" fails on the extra characters, and "page.tar.htm" and "old.dir\page.htm"
// fail because an earlier dot is the one that counts.
TEST(IsHtmlName, Table) {
  const std::vector<HtmlNameCase> cases = {
      {"page.htm", true},
      {"PAGE.HTML", true},
      {"page.html5", true},
      {"Page.HtM", true},
      {".htm", true},
      {"htm", true},
      {"html", true},
      {"a.html#top", true},
      {"page.htm~", false},
      {"page.shtml", false},
      {"old.dir\\page.htm", false},
      {"index", false},
      {"page.htm#top", false},
      {"page.ht", false},
      {"page.tar.htm", false},
      {"", false},
      {"page.", false},
      {"page.h\xD4m", false},
  };
  for (const HtmlNameCase& c : cases) EXPECT_EQ(IsHtmlName(c.path), c.html) << c.path;
}

}  // namespace
}  // namespace veltrane
