/*
 * Feeds page text to the link scanner and compares the links it hands back with tables of expected
 * ones. PageUnderScan supplies a map that holds the page's address, a PageReader supplies the
 * bytes and keeps the place between calls, and each FindNextLink call gives one link or false. A
 * fake progress window counts message pumps, which tells how many bytes were read at the top
 * level, and can raise the shared CancelRequested flag; the tests that raise it lower it again
 * before they end. ResolvePath and IsKnownScheme are also tested directly.
 */
#include "crawl/link_scanner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <ostream>
#include <string>
#include <vector>

#include "crawl/crawl_progress.h"
#include "crawl_test_support.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

using testing::MemoryPage;
using testing::ProgressLog;
using testing::ScopedFakeProgress;

// A site whose host is "site", scanning the page `page_path` of that host.
struct PageUnderScan {
  // The page is the map's first link, and the map's Cursor then stands on it. That is where a
  // page's own path comes from: with docs\index.htm here, the target "faq.htm" would come out as
  // docs\faq.htm.
  explicit PageUnderScan(const std::string& page_path) {
    map.SiteHost = "site";
    LinkAddress page;
    page.Host = "site";
    page.Scheme = "http";
    page.Path = page_path;
    map.AddLink(page);
  }
  SiteMap map;
};

// Every link of the page, each as "scheme|host|path", until FindNextLink returns false.
std::vector<std::string> ScanAll(PageReader& file, const SiteMap& map) {
  std::vector<std::string> links;
  LinkScanner scanner;
  LinkAddress address;
  for (;;) {
    // A call that finds nothing leaves the address alone, so it is cleared each time to keep one
    // link's parts out of the next.
    ClearAddress(address);
    if (!scanner.FindNextLink(file, address, map)) break;
    links.push_back(address.Scheme.ToString() + "|" + address.Host.ToString() + "|" +
                    address.Path.ToString());
  }
  return links;
}

// One row of the scan table: a page, its bytes, and the links expected in page order. The name
// also becomes part of the test's name, so it has to be unique within the table.
struct ScanCase {
  const char* name;
  std::string page;  // the page's path; its host and the site's are "site"
  std::string input;
  std::vector<std::string> links;
  // Pumps over the whole scan, the last call that finds nothing included. A byte read at the top
  // level pumps once; the bytes of a tag after its "<" do not. For <A HREF="page.htm"></A> that
  // gives 5: "<", then ">", "<", "A" and ">", as the "/" is taken while looking for a tag name.
  long pumps = -1;  // -1: not checked
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScanCase& c) { return out << c.name; }

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The alphabet repeats from the start, so Letters(255) is exactly the beginning of Letters(300). A
// target cut one byte early or late therefore differs from the expected text.
std::string Letters(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// Letters with a slash after every fourth: "abc/efg/...".
std::string Slashed(std::size_t n) {
  // The slashes stand at 3, 7, 11 and so on, never first, because the scanner skips leading
  // slashes. With 300 letters one falls at 255, just beyond the 255 bytes that are kept, so the
  // cut path ends in a letter.
  std::string text = Letters(n);
  for (std::size_t i = 3; i < n; i += 4) text[i] = '/';
  return text;
}

// Gives the expected form of an on-site path that was written with a leading slash: the scanner
// hands back dir\a.htm for /dir/a.htm.
std::string Backslashed(std::string text) {
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

const std::vector<ScanCase>& ScanCases() {
  // One case a row or two, as the table reads best.
  // clang-format off
  static const std::vector<ScanCase> cases = {
      {"no-lt-pumps-each-byte", "index.htm", "plain text\n", {}, 11},
      {"anchor-then-closing-tag", "index.htm", "<A HREF=\"page.htm\"></A>",
       {"http|site|page.htm"}, 5},
      {"blank-after-lt", "index.htm", "<  A HREF=\"x.htm\">", {"http|site|x.htm"}, 2},
      {"tab-after-lt", "index.htm", "<\tA HREF=\"x.htm\">", {}, 16},
      {"line-end-after-lt", "index.htm", "<\r\nA HREF=\"x.htm\">", {}},
      {"lower-case-tags", "index.htm", "<a href=\"x.htm\"><img src=\"y.gif\"><Img src=\"y.gif\">",
       {}},
      {"img", "index.htm", "<IMG SRC=\"y.gif\">", {"http|site|y.gif"}},
      {"blanks-before-img", "index.htm", "<  IMG \"y.gif\">", {"http|site|y.gif"}},
      {"im-blank-g", "index.htm", "<IM G SRC=\"y.gif\">", {}},
      {"imgx-counts", "index.htm", "<IMGX \"z\">", {"http|site|z"}},
      {"i-then-lt-consumes-it", "index.htm", "<I<A \"x\">", {}},
      {"address-swallows-anchor", "index.htm", "<ADDRESS>me</ADDRESS> <A HREF=\"x.htm\">",
       {"http|site|x.htm"}},
      {"unquoted-target-takes-next-quote", "index.htm", "<A HREF=x.htm>see \"here\" now",
       {"http|site|here"}},
      {"double-lt", "index.htm", "<<A HREF=\"x.htm\">", {}, 16},
      {"absolute-on-site", "index.htm", "<A HREF=\"http://site/dir/a.htm\">",
       {"http|site|dir\\a.htm"}},
      {"other-host-port-dropped", "index.htm", "<A HREF=\"Http://other:80/a/b.htm\">",
       {"Http|other|a/b.htm"}},
      {"port-up-to-quote", "index.htm", "<A HREF=\"http://other:8080\">", {"http|other|"}},
      {"https-is-relative-word", "index.htm", "<A HREF=\"https://other/x\"> <A HREF=\"y.htm\">",
       {"http|site|https", "http|site|y.htm"}},
      {"mailto-is-relative-word", "index.htm", "<A HREF=\"mailto:me@x.org\">",
       {"http|site|mailto"}},
      {"text-after-colon-is-scanned", "index.htm", "<A HREF=\"ftp:<IMG \"i.gif\">",
       {"http|site|ftp", "http|site|i.gif"}},
      {"scheme-case-matters", "index.htm", "<A HREF=\"hTTp://site/x\">", {"http|site|hTTp"}},
      {"every-known-scheme", "index.htm",
       "<A \"FILE://site/a/b\"><A \"Gopher://g/x\"><A \"NEWS:n\"><A \"Telnet://t\">"
       "<A \"TELNET:t\"><A \"file:/c\">",
       {"FILE|site|a\\b", "Gopher|g|x", "NEWS|n|", "Telnet|t|", "TELNET|t|", "file|c|"}},
      {"blanks-inside-scheme-word", "index.htm", "<A HREF=\" h t t p ://site/a.htm\">",
       {"http|site|a.htm"}},
      {"known-scheme-ended-by-quote", "index.htm", "<A HREF=\"http\"> <A HREF=\"x\">",
       {"http|site|", "http|site|x"}},
      {"news-host-only", "index.htm", "<A HREF=\"news:comp.lang\">", {"news|comp.lang|"}},
      {"three-slashes-host-is-first-word", "index.htm", "<A HREF=\"http:///x.htm\">",
       {"http|x.htm|"}},
      {"blank-host-defaults-to-page-host", "index.htm", "<A HREF=\"http:// /a/b.htm\">",
       {"http|site|a\\b.htm"}},
      {"leading-slashes-all-skipped", "index.htm", "<A HREF=\"//name/x\">",
       {"http|site|name\\x"}},
      {"slash-target-resolved-in-subdir", "docs\\index.htm", "<A HREF=\"/top.htm\">",
       {"http|site|docs\\top.htm"}},
      {"slash-dir-target-from-base", "docs\\index.htm", "<A HREF=\"/docs/top.htm\">",
       {"http|site|docs\\top.htm"}},
      {"backslash-path-unresolved", "docs\\index.htm", "<A HREF=\"sub\\x.htm\">",
       {"http|site|sub\\x.htm"}},
      {"relative-word-keeps-slash", "docs\\index.htm", "<A HREF=\"img/logo.gif\">",
       {"http|site|docs\\img/logo.gif"}},
      {"relative-word-in-base-dir", "index.htm", "<A HREF=\"img/logo.gif\">",
       {"http|site|img/logo.gif"}},
      {"other-host-path-not-resolved", "docs\\index.htm", "<A HREF=\"http://other/x.htm\">",
       {"http|other|x.htm"}},
      {"blanks-removed", "index.htm", "<A HREF=\" my page.htm \">", {"http|site|mypage.htm"}},
      {"fragment-kept", "index.htm", "<A HREF=\"page.htm#top\"><A HREF=\"#top\">",
       {"http|site|page.htm#top", "http|site|#top"}},
      {"empty-target-in-subdir", "docs\\index.htm", "<A HREF=\"\">", {"http|site|docs\\"}},
      {"empty-target-in-base-dir", "index.htm", "<A HREF=\"\">", {"http|site|"}},
      {"line-ends-collected", "index.htm", "<A HREF=\"a\r\nb.htm\">", {"http|site|a\r\nb.htm"}},
      {"word-runs-over-lt", "index.htm", "<A \"a<A \"b\">", {"http|site|a<A"}},
      {"eof-after-href", "index.htm", "<A HREF=", {"http|site|"}, 1},
      {"eof-after-href-in-subdir", "docs\\index.htm", "<A HREF=", {"http|site|docs\\"}},
      {"eof-after-lt", "index.htm", "<", {}, 1},
      {"eof-after-im", "index.htm", "<IM", {}, 1},
      {"eof-after-a", "index.htm", "<A", {"http|site|"}},
      {"eof-after-quote", "index.htm", "<A HREF=\"", {"http|site|"}},
      {"eof-after-quote-slash", "docs\\index.htm", "<A HREF=\"/", {"http|site|docs\\"}},
      {"eof-drops-last-byte-of-word", "index.htm", "<A HREF=\"abc", {"http|site|ab"}},
      {"eof-drops-last-byte-of-path", "index.htm", "<A HREF=\"/dir/abc", {"http|site|dir\\ab"}},
      {"eof-drops-last-byte-of-host", "index.htm", "<A HREF=\"http://sit", {"http|si|"}},
      {"eof-after-host-colon", "index.htm", "<A HREF=\"http://site:", {"http|site|"}},
      {"eof-right-after-known-scheme-word", "docs\\index.htm", "<A HREF=\"httpX",
       {"http|site|docs\\"}},  // "http" is known; the X is never collected
      {"host-without-slashes", "index.htm", "<A HREF=\"http:x.htm\">", {"http|x.htm|"}},
      {"colon-in-path-taken-for-port", "index.htm", "<A HREF=\"file:///c:/x.htm\">",
       {"file|c|x.htm"}},
      {"site-url-without-path-in-subdir", "docs\\index.htm", "<A HREF=\"http://site\">",
       {"http|site|docs\\"}},
      {"300-char-target", "index.htm", "<A HREF=\"" + Letters(300) + "\">",
       {"http|site|" + Letters(255)}},
      {"300-char-path-after-slash", "index.htm", "<A HREF=\"/" + Letters(300) + "\"><A \"n\">",
       {"http|site|" + Letters(255), "http|site|n"}},
      {"full-length-on-site-path-turned", "index.htm", "<A HREF=\"/" + Slashed(300) + "\">",
       {"http|site|" + Backslashed(Slashed(300).substr(0, 255))}},
      {"blanks-count-against-the-cut", "index.htm",
       "<A HREF=\"" + Repeat(' ', 100) + Repeat('b', 200) + "\">",
       {"http|site|" + Repeat('b', 155)}},
      {"resolved-path-cut-at-255", "docs\\index.htm", "<A HREF=\"" + Letters(255) + "\">",
       {"http|site|docs\\" + Letters(250)}},
      {"tag-across-buffer-boundary", "index.htm",
       Repeat('x', PageReader::kBufferSize - 3) + "<A \"abc\"><A \"d\">",
       {"http|site|abc", "http|site|d"}},
      {"quote-hunt-across-buffer-boundary", "index.htm",
       "<A " + Repeat('x', PageReader::kBufferSize) + "\"far\">", {"http|site|far"}},
  };
  // clang-format on
  return cases;
}

// Needs no state of its own; it only gives each row a separate test, so one failing row does not
// hide the others.
class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, FindsTheLinks) {
  const ScanCase& c = GetParam();
  PageUnderScan page(c.page);
  // The log comes before the progress window because the window's destructor still counts in it,
  // and locals are destroyed in reverse order.
  ProgressLog log;
  ScopedFakeProgress progress(log);
  PageReader file(MemoryPage(c.input));
  // The scan has to run before the pump check, as it is what fills the log.
  EXPECT_EQ(ScanAll(file, page.map), c.links);
  if (c.pumps >= 0) {
    EXPECT_EQ(log.pumps, c.pumps);
  }
  LinkAddress after;
  // A new scanner on the same reader still finds nothing, so reaching the end does not depend on
  // what the first scanner remembered.
  EXPECT_FALSE(LinkScanner().FindNextLink(file, after, page.map)) << "stays at the end";
}

// The name function is needed because GoogleTest takes only letters, digits and underscores in a
// parameter's name. The row "double-lt" runs as LinkScanner/ScanTable.FindsTheLinks/double_lt.
INSTANTIATE_TEST_SUITE_P(LinkScanner, ScanTable, ::testing::ValuesIn(ScanCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

TEST(LinkScanner, RunsWithoutProgressWindow) {
  PageUnderScan page("index.htm");
  // Holds because ScopedFakeProgress resets the pointer when its scope ends. With a window left
  // installed this test would not cover the case it is for.
  ASSERT_EQ(ActiveProgressWindow, nullptr);
  PageReader file(MemoryPage("x <A HREF=\"a.htm\"> y"));
  EXPECT_EQ(ScanAll(file, page.map), std::vector<std::string>{"http|site|a.htm"});
}

TEST(LinkScanner, NextCallStartsAfterTheClosingQuote) {
  PageUnderScan page("index.htm");
  ProgressLog log;
  ScopedFakeProgress progress(log);
  PageReader file(MemoryPage("<A \"a\">bc"));
  LinkAddress address;
  ASSERT_TRUE(LinkScanner().FindNextLink(file, address, page.map));
  // Only "<" pumps; everything from "A" to the closing quote is read as part of the tag.
  EXPECT_EQ(log.pumps, 1);
  ClearAddress(address);
  EXPECT_FALSE(LinkScanner().FindNextLink(file, address, page.map));
  // The log runs on across both calls, so the one pump of the first is included: 1 + 3 = 4.
  EXPECT_EQ(log.pumps, 4) << "'>', 'b' and 'c' are read at the top level";
  EXPECT_EQ(address.Path, "") << "a call that finds nothing leaves the address alone";
}

TEST(LinkScanner, CancelStopsBeforeTheNextByte) {
  PageUnderScan page("index.htm");
  ProgressLog log;
  // The pumps for "a" and "b" are the first two, so the cancel comes with "b" and the "<" after it
  // is not read.
  log.cancel_at_pump = 2;
  ScopedFakeProgress progress(log);
  PageReader file(MemoryPage("ab<A \"x.htm\">"));
  LinkAddress address;
  EXPECT_FALSE(LinkScanner().FindNextLink(file, address, page.map));
  EXPECT_EQ(log.pumps, 2);
  // The rest of the page is still unread: with the cancel lifted the link is there.
  CancelRequested = false;
  // The fake raises the flag only when the count is exactly 2. The count goes on from there, so
  // the cancel does not come back during this call.
  EXPECT_TRUE(LinkScanner().FindNextLink(file, address, page.map));
  EXPECT_EQ(address.Path, "x.htm");
  // The flag is shared by the whole program; left raised, it would stop the scans of later tests.
  CancelRequested = false;
}

TEST(LinkScanner, RecognisedTagIsReadToItsEndDespiteCancel) {
  PageUnderScan page("index.htm");
  ProgressLog log;
  // The flag is already up when "A" is read, yet the link must come back whole: cancel is looked
  // at between top-level bytes, not inside a recognised tag.
  log.cancel_at_pump = 1;  // pressed while "<" is taken
  ScopedFakeProgress progress(log);
  PageReader file(MemoryPage("<A \"x.htm\"><A \"y.htm\">"));
  LinkAddress address;
  EXPECT_TRUE(LinkScanner().FindNextLink(file, address, page.map));
  EXPECT_EQ(address.Path, "x.htm");
  ClearAddress(address);
  EXPECT_FALSE(LinkScanner().FindNextLink(file, address, page.map));
  // Had the second call read even the ">" after the first link, the count would be 2.
  EXPECT_EQ(log.pumps, 1) << "the call after a cancel reads nothing";
  CancelRequested = false;
}

TEST(LinkScanner, ReadErrorKeepsTheLinksFoundSoFar) {
  // A non-blocking socket that runs dry fails its next read instead of ending.
  int ends[2];
  // The writing end stays open until the scan is over. Closed earlier, it would make the reader
  // see a normal end of data instead of a failing read.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const std::string bytes = "<A \"a.htm\"> <A \"b";
  // All the bytes must be in the socket before the scan starts, since nothing more is written
  // while it runs.
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  PageUnderScan page("index.htm");
  PageReader file(ends[0]);
  // The failed read acts like the end of a page: the first link is complete, and the second comes
  // back with an empty path because the last byte collected, "b", is dropped, just as "abc"
  // without its closing quote gives "ab" in the scan table.
  EXPECT_EQ(ScanAll(file, page.map), (std::vector<std::string>{"http|site|a.htm", "http|site|"}));
  ::close(ends[1]);
}

// One row for ResolvePath: the target as collected, the path of the page it stands on, and the
// path expected in its place.
struct ResolveCase {
  const char* name;
  std::string path;
  std::string page;
  std::string resolved;
};

// Each link carries the line of its tag's "<": line ends inside the tag, before the
// target, and tags that are no link tags do not move it.
TEST(LinkScanner, EachLinkKnowsTheLineOfItsTag) {
  // Ten line ends more than one buffer holds, so the count has to carry over a refill. The tag
  // after them is on line kBufferSize + 11, which is the string's size plus one because lines are
  // counted from 1.
  const std::string far_down = std::string(PageReader::kBufferSize + 10, '\n');
  const struct {
    const char* name;
    std::string input;
    std::vector<std::uint32_t> lines;
  } cases[] = {
      {"first-line", "<A \"a.htm\">", {1}},
      {"one-a-line", "<A \"a.htm\">\n<IMG \"b.gif\">\r\n<A \"c.htm\">", {1, 2, 3}},
      {"target-on-a-later-line", "\n<A\nHREF=\n\"a.htm\"> <A \"b.htm\">", {2, 4}},
      {"other-tags-between", "<P>\n<B>\n<A \"a.htm\">", {3}},
      {"beyond-the-first-buffer",
       far_down + "<A \"a.htm\">",
       {static_cast<std::uint32_t>(far_down.size() + 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageUnderScan scan("index.htm");
    PageReader file(MemoryPage(c.input));
    LinkScanner scanner;
    LinkAddress address;
    std::vector<std::uint32_t> lines;
    for (;;) {
      ClearAddress(address);
      if (!scanner.FindNextLink(file, address, scan.map)) break;
      lines.push_back(address.Line);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

// Asked for it, the scanner also hands the whole address of a link written with a
// scheme and a host, and the link itself is the one it hands without.
TEST(LinkScanner, KeepsTheWholeAddressOfALinkWithAHost) {
  // Longer than the 255 bytes a link's path keeps, so the row shows that the whole address is not
  // cut with it.
  const std::string long_path = Letters(300);
  // The whole address keeps the port and the query and drops the fragment and the user name. The
  // scheme comes out in small letters while the host keeps its case, and a missing path becomes
  // "/". A link written without a host gives an empty string.
  const struct {
    const char* name;
    std::string input;
    std::string whole;
  } cases[] = {
      {"port-and-query", "<A HREF=\"http://h:8080/a/b?q=1#frag\">", "http://h:8080/a/b?q=1"},
      {"scheme-in-capitals", "<A \"HTTP://Example/x\">", "http://Example/x"},
      {"no-path", "<A \"http://h:81\">", "http://h:81/"},
      {"path-past-255-bytes", "<A \"http://h/" + long_path + "\">", "http://h/" + long_path},
      {"blanks-removed", "<A \"http://h /a b\">", "http://h/ab"},
      {"user-info-dropped", "<A \"http://user:pw@h/x\">", "http://h/x"},
      {"relative-path", "<A \"a.htm\">", ""},
      {"on-site-path", "<A \"/x.htm\">", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageUnderScan scan("index.htm");
    // Scanning uses up a reader, so the same bytes are scanned through two: one without asking for
    // the whole address, one asking for it.
    PageReader plain_file(MemoryPage(c.input));
    const std::vector<std::string> plain = ScanAll(plain_file, scan.map);
    PageReader file(MemoryPage(c.input));
    LinkAddress address;
    // Starts with text in it, so the rows that expect an empty string prove that the call clears
    // what was there.
    std::string whole = "left over";
    ASSERT_TRUE(
        LinkScanner().FindNextLink(file, address, scan.map, scan.map.Cursor->Path.Text(), whole));
    EXPECT_EQ(whole, c.whole);
    // Guards plain[0] below; each input holds exactly one link.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(
        address.Scheme.ToString() + "|" + address.Host.ToString() + "|" + address.Path.ToString(),
        plain[0]);
  }
}

// A target without a backslash gets the page's path up to and including its last backslash in
// front; one that has a backslash is left as it is. Slashes do not count, so a page at
// docs/index.htm adds nothing. In the cut row 99 d's, a backslash and 200 letters make 300 bytes,
// of which 255 stay: the 100 of the directory and 155 letters.
TEST(LinkScanner, ResolvePath) {
  const std::vector<ResolveCase> cases = {
      {"page-in-subdir", "faq.htm", "docs\\guide\\index.htm", "docs\\guide\\faq.htm"},
      {"relative-word-keeps-slash", "img/logo.gif", "docs\\index.htm", "docs\\img/logo.gif"},
      {"backslash-means-from-base", "sub\\x.htm", "docs\\index.htm", "sub\\x.htm"},
      {"page-in-base-dir", "x.htm", "index.htm", "x.htm"},
      {"empty-gets-page-dir", "", "docs\\index.htm", "docs\\"},
      {"empty-in-base-dir", "", "index.htm", ""},
      {"page-path-with-slashes-only", "x.htm", "docs/index.htm", "x.htm"},
      {"cut-at-255", Letters(200), Repeat('d', 99) + "\\p.htm",
       (Repeat('d', 99) + "\\" + Letters(200)).substr(0, 255)},
  };
  for (const ResolveCase& c : cases) {
    // ResolvePath changes its first argument in place, so each row starts from a fresh copy.
    Str255 path(c.path);
    LinkScanner::ResolvePath(path, Str255(c.page));
    EXPECT_EQ(path.ToString(), c.resolved) << c.name;
  }
}

// Each scheme is known in three spellings: all capitals, first letter capital, all small. Other
// mixtures, longer words, beginnings of words and a trailing blank are refused. The scanner still
// accepts " h t t p " in a page, as the scan table shows, because it drops the blanks before the
// word is looked up.
TEST(LinkScanner, KnownSchemesAreExactWords) {
  for (const char* word : {"HTTP", "Http", "http", "FILE", "File", "file", "GOPHER", "Gopher",
                           "gopher", "NEWS", "News", "news", "TELNET", "Telnet", "telnet"}) {
    EXPECT_TRUE(LinkScanner::IsKnownScheme(word)) << word;
  }
  for (const char* word : {"hTTp", "https", "ftp", "mailto", "HTTPS", "htt", "", "http "}) {
    EXPECT_FALSE(LinkScanner::IsKnownScheme(word)) << word;
  }
}

}  // namespace
}  // namespace veltrane
