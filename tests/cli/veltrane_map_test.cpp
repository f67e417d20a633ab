// Runs the built veltrane-map on tiny sites.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "run_program.h"
#include "usage_errors.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadFile;
using testing::RunProgram;

// Tests here start the program as a child process and compare its exit code, standard output,
// standard error and map file with expected texts. In the fixture, SetUp makes an empty site
// directory, Page fills it and Run starts the program; tests that send a signal, or go through a
// shell or setpriv, call RunProgram themselves. The map goes to standard output or to the -o file,
// while counts, lists and messages go to standard error, so the two are checked apart. The exit
// codes expected are 0 for a finished run, 1 when nothing could be mapped, 2 for a usage error, 3
// when output cannot be written, and 128 plus the signal's number after an interrupt.
const std::string kProgram = VELTRANE_MAP_PROGRAM;
// First line of a text map, explaining the marks that SmallSiteLines then uses around gone.htm,
// index.htm and the other host's address. It must stay free of line breaks: the sample site test
// takes its length as the place of the first CR LF.
const std::string kLegend = "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link";

// GoogleTest makes a new object of this class for each TEST_F, so pages written by one test are
// not seen by the next.
class VeltraneMapTest : public ::testing::Test {
 protected:
  // The site is a directory inside dir_, not dir_ itself, so that map files, FIFOs and other bases
  // a test puts in dir_ stay outside the tree being crawled.
  void SetUp() override {
    site_ = dir_ / "site";
    fs::create_directory(site_);
  }

  // Writes one file of the site, making its parent directories and replacing an earlier file of
  // that name. Binary mode keeps the bytes as given, and the temporary stream is closed at the end
  // of the statement, so the page is complete on disk before a program is started.
  void Page(const std::string& name, const std::string& text) {
    const fs::path path = site_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // index.htm links to a.htm (which links back home and to gone.htm), to
  // img/logo.gif and to another host.
  void SmallSite() {
    Page("index.htm",
         "<HTML><BODY><A HREF=\"a.htm\">A</A> <IMG SRC=\"img/logo.gif\">\n"
         "<A HREF=\"http://elsewhere.test/x.htm\">out</A></BODY></HTML>\n");
    Page("a.htm", "<A HREF=\"index.htm\">home</A> <A HREF=\"gone.htm\">gone</A>\n");
    Page("img/logo.gif", "GIF89a");
  }

  // Covers the plain case of a run that ends by itself. Tests that interrupt the program call
  // RunProgram directly, because they need its further arguments.
  ProgramRun Run(std::vector<std::string> args, const std::string& stdout_path = "") {
    return RunProgram(kProgram, args, stdout_path);
  }

  // Has to be declared before dir_: members are initialised in the order of declaration, and dir_
  // takes its value from scratch_.Root().
  const testing::ScratchDirectory scratch_{"veltrane-cli"};
  const fs::path dir_ = scratch_.Root();
  // Not const, unlike dir_, because the test of the long directory points it elsewhere so that
  // Page and SmallSite write there.
  fs::path site_;
};

// The home page counts as a link itself, and so does each repeated or broken one: index.htm,
// a.htm, (index.htm), #gone.htm#, img/logo.gif and the elsewhere.test address make 6.
const std::string kSmallCounts = "6 links, 1 missing, 1 circular, 1 offsite\n";

std::string SmallSiteLines(const std::string& bar, const std::string& tee,
                           const std::string& corner, const std::string& end) {
  return kLegend + end + end + "index.htm" + end + tee + "a.htm" + end + bar + tee + "(index.htm)" +
         end + bar + corner + "#gone.htm#" + end + tee + "img/logo.gif" + end + corner +
         "\"http://elsewhere.test/x.htm\"" + end;
}

// A map written to a file has one byte for each box character and CR LF line ends, where standard
// output gets Unicode characters and LF. Comparing the whole file also catches a stray byte at
// either end.
TEST_F(VeltraneMapTest, WritesTheMapFileByteForByteWithMinusO) {
  SmallSite();
  const fs::path map = dir_ / "map.txt";
  const ProgramRun run = Run({"--quiet", "-o", map.string(), site_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kSmallCounts) << "the counts line alone";
  EXPECT_EQ(ReadFile(map),
            SmallSiteLines("\xB3    ", "\xC3\xC4\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4\xC4", "\r\n"));
}

TEST_F(VeltraneMapTest, PrintsUnicodeBoxCharactersWithLfOnStandardOutput) {
  SmallSite();
  const ProgramRun run = Run({site_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, kSmallCounts) << "no progress line when standard error is not a terminal";
  EXPECT_EQ(run.out, SmallSiteLines("\u2502    ", "\u251C\u2500\u2500\u2500\u2500",
                                    "\u2514\u2500\u2500\u2500\u2500", "\n"));
}

TEST_F(VeltraneMapTest, NoMapPrintsTheCountsLineOnly) {
  SmallSite();
  const ProgramRun run = Run({"--no-map", site_.string()});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kSmallCounts);
}

// Both runs count 2 links, the home page and docs/b.htm. What changes is how the absolute address
// is read: with --host it becomes a file below the base directory, and 0 missing shows that the
// file was found; without --host it is an offsite link.
TEST_F(VeltraneMapTest, HostSchemeAndHomeFormTheHomePage) {
  // With the site's own host, an absolute link to it is on the site.
  Page("start.html", "<A HREF=\"http://www.example.test/docs/b.htm\">b</A>");
  Page("docs/b.htm", "no links");
  const ProgramRun on_site =
      Run({"--home", "start.html", "--host", "www.example.test", "--no-map", site_.string()});
  EXPECT_EQ(on_site.exit_code, 0);
  EXPECT_EQ(on_site.err, "2 links, 0 missing, 0 circular, 0 offsite\n");
  const ProgramRun other_host = Run({"--home", "start.html", site_.string()});
  EXPECT_EQ(other_host.exit_code, 0);
  EXPECT_EQ(other_host.err, "2 links, 0 missing, 0 circular, 1 offsite\n");
  EXPECT_NE(other_host.out.find("\"http://www.example.test/docs/b.htm\"\n"), std::string::npos);
}

// The published directory is taken off the site's links; the host's other paths
// and other schemes are offsite.
TEST_F(VeltraneMapTest, Html5SiteUnderABaseUrl) {
  // Three links that differ in one respect each. /3/b.html loses the published directory and
  // becomes b.html; the second has the right host but lies under /2/; the third has the right host
  // and path but the scheme ftp. With the home page that makes 4 links, 2 of them offsite.
  Page("index.html",
       "<a href=/3/b.html>b</a><a href=https://docs.test/2/old.html>old</a>"
       "<a href=ftp://docs.test/3/b.html>ftp</a>");
  Page("b.html", "no links");
  const ProgramRun run = Run(
      {"--html5", "--base-url", "https://docs.test/3/", "--home", "index.html", site_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "4 links, 0 missing, 0 circular, 2 offsite\n");
  EXPECT_NE(run.out.find("b.html\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"https://docs.test/2/old.html\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"ftp://docs.test/3/b.html\"\n"), std::string::npos) << run.out;
}

// Pages long enough to be read ahead give the same map, missing list and missing
// anchors whatever the threads that read them ahead.
TEST_F(VeltraneMapTest, Html5MapIsTheSameWhateverThePagesReadAhead) {
  const std::string padding(12 * 1024, ' ');
  std::string home = padding;
  for (int i = 0; i < 40; ++i) {
    // Since 7 and 40 have no common factor, each page is the next of exactly one other, and none
    // links to itself. For example p0 leads to p3, p3 to p24, p24 to p11 and p11 back to p0, so
    // the crawl meets pages in an order far from their numbers.
    const std::string next = "p" + std::to_string((i * 7 + 3) % 40) + ".html";
    home += "<a href=p" + std::to_string(i) + ".html#s" + std::to_string(i) + ">p</a>\n";
    // Each page holds one heading, with its own number as id, so the link to #s1 is good only on
    // p34, whose next page is (34 * 7 + 3) % 40 = 1; on the other 39 the anchor is missing. The
    // names gone0 to gone4 are each linked from eight pages, which gives the missing list repeated
    // entries to order.
    Page("p" + std::to_string(i) + ".html",
         padding + "<h1 id=s" + std::to_string(i) + ">x</h1><a href=" + next + "#s1>next</a>\n" +
             "<a href='#nowhere'>in</a> <a href=gone" + std::to_string(i % 5) + ".html>gone</a>" +
             " <img src=i.png> <a href='?q=1'>q</a>");
  }
  Page("index.html", home);
  std::string first;
  for (const char* threads : {"0", "1", "4", "8"}) {
    SCOPED_TRACE(threads);
    const ProgramRun run = Run({"--html5", "--parse-ahead", threads, "--format", "json",
                                "--missing", "--check-anchors", site_.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The first run's output is the reference for the rest. Both streams are joined, so a
    // difference in the JSON map or in the lists on standard error is caught.
    if (first.empty()) first = run.out + run.err;
    EXPECT_EQ(run.out + run.err, first);
  }
  // Four equal outputs would prove little if the anchor check had reported nothing, so one missing
  // anchor must be seen in them.
  EXPECT_NE(first.find("nowhere"), std::string::npos) << first;
}

TEST_F(VeltraneMapTest, BaseDirEndingInBackslashIsTakenUnchanged) {
  SmallSite();
  // On this file system a backslash is an ordinary character, and no directory has the name with
  // one at its end. Equal counts therefore mean that the program takes it as a separator and still
  // finds the site.
  const ProgramRun run = Run({"--no-map", site_.string() + "\\"});
  EXPECT_EQ(run.err, kSmallCounts);
}

// The New Map command's text, then a line that says which it is.
TEST_F(VeltraneMapTest, HomePageWithoutLinksExitsOneWithTheMessageAndWhy) {
  Page("plain.htm", "<p>nothing to follow</p>");
  Page("lower.htm", "<p><a href=\"a.htm\">lower-case tags</a></p>");
  Page("notes.txt", "<A HREF=\"a.htm\">not read</A>");
  // This file and guide.txt are the near names of guide.htm: one differs in case and ending, the
  // other in ending alone. The requested name itself must not exist, or the case would no longer
  // test a missing home page.
  Page("Guide.HTML", "<A HREF=\"a.htm\">x</A>");
  Page("guide.txt", "");
  Page("other.htm", "");
  const fs::path file = dir_ / "a-file";
  std::ofstream(file) << "not a directory";
  Page("style.css", "body { background: url(a.png) }");
  Page("logo.gif", "GIF89a");
  // Makes three more base directories beside the site, none with an index page of its own. In
  // two-down, doc is to be named although api sorts before it; in three-down neither api nor
  // manual is doc, so no page is suggested.
  for (const char* page :
       {"one-down/doc/index.html", "two-down/doc/index.html", "two-down/api/index.html",
        "three-down/api/index.html", "three-down/manual/index.html"}) {
    fs::create_directories((dir_ / page).parent_path());
    std::ofstream(dir_ / page) << "<a href=x.html>x</a>";
  }
  // The field more holds extra options, counts the beginning of the counts line, and why the last
  // line of standard error. The home page is the one link in each case: it counts as missing when
  // it is not there, and as found but without links when it is.
  const struct {
    const char* name;
    std::string home;
    std::string base;
    std::vector<std::string> more;
    const char* counts;
    std::string why;
  } cases[] = {
      {"missing-home",
       "nothere.htm",
       site_.string(),
       {},
       "1 links, 1 missing",
       "The home page nothere.htm is not there."},
      {"near-names",
       "guide.htm",
       site_.string(),
       {},
       "1 links, 1 missing",
       "The home page guide.htm is not there; near names that are: Guide.HTML, guide.txt."},
      {"base-not-a-directory",
       "index.htm",
       file.string(),
       {},
       "1 links, 1 missing",
       "BASE_DIR " + file.string() + " is not a directory."},
      {"home-without-links",
       "plain.htm",
       site_.string(),
       {},
       "1 links, 0 missing",
       "The home page plain.htm holds no link."},
      {"lower-case-tags",
       "lower.htm",
       site_.string(),
       {},
       "1 links, 0 missing",
       "The home page lower.htm holds no link. Its tags are in lower case (\"<a \"): try "
       "--html5."},
      {"lower-case-tags-read-with-html5",
       "plain.htm",
       site_.string(),
       {"--html5"},
       "1 links, 0 missing",
       "The home page plain.htm holds no link."},
      {"not-a-page",
       "notes.txt",
       site_.string(),
       {},
       "1 links, 0 missing",
       "The home page notes.txt is not an HTML page by its name, so it is not read."},
      // With --html5 a stylesheet is read as a page is, but not as the home page.
      {"stylesheet-home-read-with-html5",
       "style.css",
       site_.string(),
       {"--html5"},
       "1 links, 0 missing",
       "The home page style.css is not an HTML page by its name, so it is not read."},
      {"image-home-read-with-html5",
       "logo.gif",
       site_.string(),
       {"--html5"},
       "1 links, 0 missing",
       "The home page logo.gif is not an HTML page by its name, so it is not read."},
      {"index-one-level-down",
       "index.html",
       (dir_ / "one-down").string(),
       {},
       "1 links, 1 missing",
       "The home page index.html is not there. One level down there is doc/index.html: try "
       "--home doc/index.html."},
      {"doc-comes-before-other-directories",
       "index.html",
       (dir_ / "two-down").string(),
       {},
       "1 links, 1 missing",
       "The home page index.html is not there. One level down there is doc/index.html: try "
       "--home doc/index.html."},
      {"two-index-pages-one-level-down-name-none",
       "index.html",
       (dir_ / "three-down").string(),
       {},
       "1 links, 1 missing",
       "The home page index.html is not there."},
  };
  // One path serves every case, because no case may create it; a map written by mistake fails the
  // check at the end of its own round.
  const fs::path map = dir_ / "map.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--home", c.home, "-o", map.string()};
    args.insert(args.end(), c.more.begin(), c.more.end());
    args.push_back(c.base);
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    // The message joins base and home with a backslash, whatever separator the base itself uses.
    // The rest of the counts line is fixed, since a lone home page can be neither circular nor
    // offsite.
    EXPECT_EQ(run.err, std::string(c.counts) + ", 0 circular, 0 offsite\nThe file \"" + c.base +
                           "\\" + c.home + "\" does not exist or has no links.\n" + c.why + "\n");
    EXPECT_FALSE(fs::exists(map)) << "no map is written";
  }
}

// An absolute --home is taken below BASE_DIR, as written or with the symbolic links
// of both resolved; one outside it is a usage error.
TEST_F(VeltraneMapTest, AbsoluteHomeIsTakenBelowBaseDirOrRefused) {
  Page("manual/index.html", "<A HREF=\"a.htm\">a</A>");
  Page("manual/a.htm", "");
  // This page exists on purpose: the cases that name it must be refused for lying outside the
  // base, not for being absent.
  Page("other.html", "");
  // Gives the manual directory a second name, so that the base can be typed through the link and
  // the home page directly, or the other way round. Neither pair matches as text, only once both
  // are resolved.
  fs::create_directory_symlink(site_ / "manual", dir_ / "linked-manual");
  const std::string manual = (site_ / "manual").string();
  // The climbing-out case begins with the base as text, yet manual/../other.html is the page
  // beside manual, so comparing the beginnings of the strings would not be enough. The base itself
  // is refused as well, since it is not a file below it.
  const struct {
    const char* name;
    std::string home;
    std::string base;
    int exit_code;
    std::string err;
  } cases[] = {
      {"below-as-written", manual + "/index.html", manual, 0,
       "2 links, 0 missing, 0 circular, 0 offsite\n"},
      {"slashes-and-dots", manual + "//./index.html", manual + "/", 0,
       "2 links, 0 missing, 0 circular, 0 offsite\n"},
      {"base-through-a-link", manual + "/index.html", (dir_ / "linked-manual").string(), 0,
       "2 links, 0 missing, 0 circular, 0 offsite\n"},
      {"home-through-a-link", (dir_ / "linked-manual/index.html").string(), manual, 0,
       "2 links, 0 missing, 0 circular, 0 offsite\n"},
      {"outside", (site_ / "other.html").string(), manual, 2,
       "veltrane-map: --home names a file below BASE_DIR, and " + (site_ / "other.html").string() +
           " is not below " + manual + "\nTry 'veltrane-map --help' for more information.\n"},
      {"climbing-out", manual + "/../other.html", manual, 2,
       "veltrane-map: --home names a file below BASE_DIR, and " + manual +
           "/../other.html is not below " + manual +
           "\nTry 'veltrane-map --help' for more information.\n"},
      {"the-base-itself", manual, manual, 2,
       "veltrane-map: --home names a file below BASE_DIR, and " + manual + " is not below " +
           manual + "\nTry 'veltrane-map --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Run({"--home", c.home, "--no-map", c.base});
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
  }
  // The home page is kept relative to the base: typed as an absolute path, it appears in the map
  // as index.html alone.
  const ProgramRun json = Run({"--home", manual + "/index.html", "--format", "json", manual});
  EXPECT_NE(json.out.find("\"home\":\"index.html\""), std::string::npos) << json.out;
}

// Without --home the home page is index.htm, or index.html where there is no index.htm.
TEST_F(VeltraneMapTest, HomePageIsIndexHtmlWhereThereIsNoIndexHtm) {
  Page("index.html", "<A HREF=\"a.htm\">a</A>");
  Page("a.htm", "");
  EXPECT_EQ(Run({"--no-map", site_.string()}).err, "2 links, 0 missing, 0 circular, 0 offsite\n");
  // With both pages present the counts tell which was read: index.html would again give 2 links
  // and 0 missing, while index.htm adds b.htm, which does not exist, for 3 links and 1 missing.
  Page("index.htm", "<A HREF=\"a.htm\">a</A><A HREF=\"b.htm\">b</A>");
  EXPECT_EQ(Run({"--no-map", site_.string()}).err, "3 links, 1 missing, 0 circular, 0 offsite\n");
  const ProgramRun json = Run({"--format", "json", site_.string()});
  EXPECT_NE(json.out.find("\"home\":\"index.htm\""), std::string::npos);
  // With both pages gone, the message shows which name is left as the default: index.html.
  fs::remove(site_ / "index.htm");
  fs::remove(site_ / "index.html");
  const ProgramRun neither = Run({"--no-map", site_.string()});
  EXPECT_EQ(neither.err, "1 links, 1 missing, 0 circular, 0 offsite\nThe file \"" + site_.string() +
                             "\\index.html\" does not exist or has no links.\n"
                             "The home page index.html is not there.\n");
}

TEST_F(VeltraneMapTest, HomePageTypedWithSlashesResolvesItsLinksInItsOwnDirectory) {
  // The link has no directory in it, so 0 missing is possible only if it is looked up in java/,
  // beside the page that holds it. The slashes typed in --home appear as backslashes in the map
  // and in the message.
  Page("java/overview-summary.html", "<A HREF=\"allclasses-noframe.html\">all</A>");
  Page("java/allclasses-noframe.html", "no links");
  const ProgramRun run = Run({"--home", "java/overview-summary.html", site_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "2 links, 0 missing, 0 circular, 0 offsite\n");
  EXPECT_EQ(run.out, kLegend +
                         "\n\njava\\overview-summary.html\n\u2514\u2500\u2500\u2500\u2500"
                         "java\\allclasses-noframe.html\n");
  const ProgramRun missing = Run({"--home", "java/gone.html", site_.string()});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("\"" + site_.string() + "\\java\\gone.html\" does not exist"),
            std::string::npos)
      << missing.err;
}

TEST_F(VeltraneMapTest, SiteBelowA300CharacterDirectoryIsMappedLikeAnyOther) {
  // Uses three names of 100 characters, because a single file name is commonly limited to 255
  // bytes while a path may be longer. The full path then passes the 255 characters that the
  // message can hold.
  const fs::path deep =
      site_ / std::string(100, 'd') / std::string(100, 'e') / std::string(100, 'f');
  ASSERT_GT(deep.string().size(), 300u);
  const fs::path short_site = site_;
  site_ = deep;
  SmallSite();
  const fs::path map = dir_ / "map.txt";
  const ProgramRun run = Run({"--quiet", "-o", map.string(), deep.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, kSmallCounts);
  EXPECT_EQ(ReadFile(map),
            SmallSiteLines("\xB3    ", "\xC3\xC4\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4\xC4", "\r\n"));
  const ProgramRun json = Run({"--format", "json", deep.string()});
  EXPECT_NE(json.out.find("\"file_name\":\"" + deep.string() + "/a.htm\""), std::string::npos)
      << "the whole directory is handed to the file system";
  // The message is a text of at most 255 characters, as every such text is.
  const ProgramRun missing = Run({"--home", "gone.htm", deep.string()});
  EXPECT_EQ(missing.exit_code, 1);
  // The opening words take 10 characters, so 245 are left for the path, which is over 300 long:
  // the text is cut inside the path and the closing words are lost. The reason on the next line is
  // not part of that text and still comes whole.
  const std::string message =
      "The file \"" + deep.string() + "\\gone.htm\" does not exist or has no links.";
  EXPECT_EQ(missing.err, "1 links, 1 missing, 0 circular, 0 offsite\n" + message.substr(0, 255) +
                             "\nThe home page gone.htm is not there.\n");
  site_ = short_site;
}

TEST_F(VeltraneMapTest, CtrlCStopsTheCrawlWritesWhatWasFoundAndExits130) {
  // A home page with one link and then 64 GB of zeros (a sparse file): the crawl
  // is still reading it when Ctrl+C comes.
  Page("index.htm", "<A HREF=\"a.htm\">a</A>");
  // The page b.htm is not made, so reading a.htm would show at once: the counts would become 3
  // links, 1 missing.
  Page("a.htm", "<A HREF=\"b.htm\">b</A>");
  // Growing the file fills it with zeros after the link. The shift is done in uintmax_t because 64
  // << 30 is 2 to the power 36, more than a 32-bit int can hold.
  fs::resize_file(site_ / "index.htm", std::uintmax_t{64} << 30);
  const fs::path map = dir_ / "map.txt";
  const ProgramRun run = RunProgram(kProgram, {"-o", map.string(), site_.string()}, "", 1000);
  // The exit code is 128 plus the signal's number, here 2 for SIGINT.
  EXPECT_EQ(run.exit_code, 130) << run.err;
  EXPECT_EQ(run.err,
            "2 links, 0 missing, 0 circular, 0 offsite\n"
            "Interrupted: the map holds the links found so far.\n")
      << "a.htm is in the tree but was never reached";
  EXPECT_EQ(ReadFile(map), kLegend + "\r\n\r\nindex.htm\r\n\xC0\xC4\xC4\xC4\xC4" + "a.htm\r\n");
}

TEST_F(VeltraneMapTest, SigtermDoesAsCtrlCDoesWithExit143AndTheMapsSayTheyAreCut) {
  // No a.htm exists, yet 0 missing is expected below: the crawl is stopped while reading the home
  // page, before it has looked for the files its links name.
  Page("index.htm", "<A HREF=\"a.htm\">a</A>");
  fs::resize_file(site_ / "index.htm", std::uintmax_t{64} << 30);
  struct Case {
    const char* format;
    std::string mark;
  };
  // JSON and DOT each have a place for the mark of an unfinished crawl. For CSV the test looks for
  // the header row, which shows that the map was written after the signal.
  const Case cases[] = {
      {"json", "\"cancelled\":true"},
      {"dot",
       "digraph veltrane_map {\n  node [shape=box];\n"
       "  comment=\"Interrupted: the map holds the links found so far.\";\n"},
      {"csv", "number,parent,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const fs::path map = dir_ / "map";
    const ProgramRun run =
        RunProgram(kProgram, {"--format", c.format, "-o", map.string(), site_.string()}, "", 500,
                   120, SIGTERM);
    // SIGTERM is 15, and 128 + 15 = 143.
    EXPECT_EQ(run.exit_code, 143) << run.err;
    EXPECT_EQ(run.err,
              "2 links, 0 missing, 0 circular, 0 offsite\n"
              "Interrupted: the map holds the links found so far.\n");
    EXPECT_NE(ReadFile(map).find(c.mark), std::string::npos) << ReadFile(map);
  }
}

// The counterpart of the interrupt tests: a mark written into every map would pass those, but not
// this one.
TEST_F(VeltraneMapTest, ACompleteCrawlHasNoInterruptMark) {
  SmallSite();
  for (const char* format : {"json", "dot"}) {
    SCOPED_TRACE(format);
    const ProgramRun run = Run({"--format", format, site_.string()});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("Interrupted"), std::string::npos);
    EXPECT_EQ(run.out.find("\"cancelled\":true"), std::string::npos);
  }
}

TEST_F(VeltraneMapTest, LinksWithASchemeTheClassicScannerReadsAsAFileNameAreCounted) {
  Page("index.htm",
       "<A HREF=\"https://example.test/a\">a</A> <A HREF=\"mailto:me@example.test\">m</A>\n"
       "<A HREF=\"HTTPS://example.test/b\">b</A> <A HREF=\"gone.htm\">g</A>"
       " <A HREF=\"index.htm\">i</A>\n");
  const ProgramRun classic = Run({"--no-map", site_.string()});
  EXPECT_EQ(classic.exit_code, 0);
  // The home page and five links make 6. The two https links and the mailto link are looked up as
  // files and not found, which with gone.htm gives 4 missing. The hint counts 3 links but names
  // each scheme once, so HTTPS falls under https.
  EXPECT_EQ(classic.err,
            "6 links, 4 missing, 1 circular, 0 offsite\n"
            "3 links use a scheme the classic scanner reads as a file name (https, mailto): "
            "try --html5.\n");
  const ProgramRun html5 = Run({"--no-map", "--html5", site_.string()});
  // With --html5 the two https links are offsite and the mailto link is no longer counted, so 6
  // links become 5 and gone.htm is the one still missing.
  EXPECT_EQ(html5.err, "5 links, 1 missing, 1 circular, 2 offsite\n");
}

// The -o file is opened before the crawl: one that cannot be written fails the run
// at once, in every format, with the reason; only a regular file is written, so a
// FIFO (read or not) or a device is refused without being opened.
TEST_F(VeltraneMapTest, UnwritableMapFileExitsThreeBeforeTheCrawlWithTheReason) {
  SmallSite();
  fs::create_directory(dir_ / "taken");
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A reader on the FIFO: a writer that opened it would not even fail at once.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // The devices show why the kind of file is checked and not just whether it opens: /dev/full
  // accepts an open and fails at the write, after the crawl, and /dev/zero takes what is written
  // and discards it.
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {(dir_ / "taken").string(), "Is a directory"},
      {(dir_ / "nowhere" / "map.txt").string(), "No such file or directory"},
      {"/dev/full", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"text", "json", "csv", "dot"}) {
      SCOPED_TRACE(c.name + " " + format);
      const ProgramRun run = Run({"--format", format, "-o", c.name, site_.string()});
      EXPECT_EQ(run.exit_code, 3);
      // Compares all of standard error. The counts line is absent from it, which shows that the
      // run ended before the crawl.
      EXPECT_EQ(run.err, "Could not write the file " + c.name + ": " + c.reason + "\n");
    }
  }
  // The --junit report's file is opened as the map's is.
  for (const auto& c : cases) {
    SCOPED_TRACE("--junit " + c.name);
    const ProgramRun run = Run({"--no-map", "--junit", c.name, site_.string()});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "Could not write the file " + c.name + ": " + c.reason + "\n");
  }
  char byte;
  // The reader does not block: read gives 0 when no writer has the FIFO open and -1 when one has
  // but sent nothing. A positive result means a byte was written.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO was written";
  ::close(reader);
}

// An --exclude-file and an --offsite-ca-file are read as every file beside the site
// is: a FIFO nobody writes, a device that never ends and a directory are refused at
// once, as usage errors.
TEST_F(VeltraneMapTest, AnExcludeOrCaFileThatIsNoRegularFileIsAUsageError) {
  SmallSite();
  fs::create_directory(dir_ / "taken");
  const std::string fifo = (dir_ / "fifo").string();
  // An ordinary open for reading would wait here until some writer came, so a run that ends at all
  // has looked at the kind of file first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {(dir_ / "taken").string(), "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Run({"--no-map", "--exclude-file", c.name, site_.string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "veltrane-map: --exclude-file " + c.name + ": " + c.reason + "\n");
  }
  // So is the --offsite-ca-file, before the crawl and before any socket: libcurl
  // would wait on the FIFO for ever, past Ctrl+C.
  for (const auto& c : cases) {
    SCOPED_TRACE("--offsite-ca-file " + c.name);
    // SmallSite has an offsite link, so --check-offsite would have an address to ask for. As
    // standard error holds the refusal alone, without a counts line, the file is checked first.
    const ProgramRun run =
        Run({"--no-map", "--check-offsite", "--offsite-ca-file", c.name, site_.string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err,
              "veltrane-map: cannot read the --offsite-ca-file " + c.name + ": " + c.reason + "\n");
  }
}

// A run that writes no map leaves a file that was there as it was, and makes none.
TEST_F(VeltraneMapTest, AMapFileIsOnlyTouchedWhenTheMapIsWritten) {
  SmallSite();
  const fs::path kept = dir_ / "kept.txt";
  std::ofstream(kept) << "earlier";
  const fs::path fresh = dir_ / "fresh.txt";
  // The -o file is opened before the crawl, so these runs, which fail during it, have already
  // dealt with the path. The old text must not have been cut off by then, and a new file must not
  // be left behind.
  for (const fs::path& file : {kept, fresh}) {
    const ProgramRun run = Run({"--home", "nothere.htm", "-o", file.string(), site_.string()});
    EXPECT_EQ(run.exit_code, 1);
  }
  EXPECT_EQ(ReadFile(kept), "earlier");
  EXPECT_FALSE(fs::exists(fresh));
  const ProgramRun run = Run({"--format", "json", "-o", kept.string(), site_.string()});
  EXPECT_EQ(run.exit_code, 0);
  // With 0 as its second argument, rfind can match at position 0 alone, so this asks whether the
  // text begins that way. Other tests here use the same form.
  EXPECT_EQ(ReadFile(kept).rfind("{\n\"format\"", 0), 0u);
}

// The program run by a user who may not read what mode 000 closes: as it is, or,
// for root (who reads anything), as nobody through setpriv; empty when neither can be.
std::vector<std::string> AsUserWithoutPrivileges(std::vector<std::string> args) {
  // The two branches return different shapes: here the program's path is the first element, while
  // for root the list holds the arguments of setpriv without its name. RunWithoutPrivileges relies
  // on this.
  if (::geteuid() != 0) {
    args.insert(args.begin(), kProgram);
    return args;
  }
  if (::access("/usr/bin/setpriv", X_OK) != 0) return {};
  // The options go in front, so the caller's arguments end up after the program's path. The --
  // ends the options of setpriv, and --clear-groups drops root's extra groups, which could
  // otherwise still give access.
  args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--", kProgram});
  return args;
}

// Call it once AsUserWithoutPrivileges is known to give a list that is not empty. RunProgram takes
// the program apart from its arguments, so for an ordinary user the first element is moved out of
// the list; for root the list is already arguments only.
ProgramRun RunWithoutPrivileges(const std::vector<std::string>& args) {
  std::vector<std::string> command = AsUserWithoutPrivileges(args);
  const std::string program = ::geteuid() == 0 ? "/usr/bin/setpriv" : command.front();
  if (::geteuid() != 0) command.erase(command.begin());
  return RunProgram(program, command);
}

// What cannot be read for want of permission says so: in the missing list, in the
// reason why nothing was mapped, and in the orphans list, which names the
// directories it could not read; a file a link names is no orphan, read or not.
TEST_F(VeltraneMapTest, WhatCannotBeReadSaysPermissionDenied) {
  if (AsUserWithoutPrivileges({}).empty()) GTEST_SKIP() << "root, and no setpriv";
  Page("index.htm", "<A HREF=\"locked.htm\"> <A HREF=\"closed/a.htm\"> <A HREF=\"gone.htm\">\n");
  Page("locked.htm", "x");
  Page("closed/a.htm", "y");
  // Lets the unprivileged user pass through the scratch directory, so that the two entries closed
  // below are the ones that stop it.
  fs::permissions(dir_, fs::perms(0755));
  ::chmod((site_ / "locked.htm").c_str(), 0);
  ::chmod((site_ / "closed").c_str(), 0);
  const ProgramRun lists =
      RunWithoutPrivileges({"--missing", "--orphans", "--no-map", site_.string()});
  EXPECT_EQ(lists.exit_code, 0);
  // Each target has one link, so the order among them is by name and not by place in the page,
  // where locked.htm comes first. The file gone.htm carries no note, as it is absent and not
  // closed. The directory closed/ is listed because orphans inside it cannot be ruled out.
  EXPECT_EQ(lists.err,
            "4 links, 3 missing, 0 circular, 0 offsite\n"
            "Missing links, most linked first:\n"
            "  1 link   closed/a.htm  (permission denied)\n"
            "        in index.htm:1\n"
            "  1 link   gone.htm\n"
            "        in index.htm:1\n"
            "  1 link   locked.htm  (permission denied)\n"
            "        in index.htm:1\n"
            "No orphans: every file below the base directory is linked\n"
            "Directories below the base directory that could not be read: 1\n"
            "  closed/  (permission denied)\n");
  const ProgramRun home = RunWithoutPrivileges({"--home", "locked.htm", site_.string()});
  EXPECT_EQ(home.exit_code, 1);
  EXPECT_NE(home.err.find("The home page locked.htm cannot be read: permission denied.\n"),
            std::string::npos)
      << home.err;
  const ProgramRun base = RunWithoutPrivileges({(site_ / "closed").string()});
  EXPECT_EQ(base.exit_code, 1);
  EXPECT_NE(base.err.find("BASE_DIR " + (site_ / "closed").string() +
                          " cannot be read: permission denied.\n"),
            std::string::npos)
      << base.err;
  ::chmod((site_ / "closed").c_str(), 0755);
}

// "-o -" is standard output, as no -o is, in every format.
TEST_F(VeltraneMapTest, OutputDashIsStandardOutput) {
  SmallSite();
  for (const char* format : {"text", "json", "csv", "dot"}) {
    SCOPED_TRACE(format);
    const ProgramRun without = Run({"--format", format, site_.string()});
    const ProgramRun dash = Run({"--format", format, "-o", "-", site_.string()});
    EXPECT_EQ(dash.exit_code, 0);
    EXPECT_EQ(dash.out, without.out);
    EXPECT_EQ(dash.err, without.err);
    // Guards against the dash being taken for a relative file name, which would leave such a file
    // in the working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
  }
  // Asking for an output and for no map at once is a usage error, even when the output is the
  // dash.
  EXPECT_EQ(Run({"-o", "-", "--no-map", site_.string()}).exit_code, 2);
}

// Lists that are lost fail the run as a lost map does: standard error full.
TEST_F(VeltraneMapTest, ListsThatCannotBeWrittenExitThree) {
  SmallSite();
  // A lost counts line alone does not fail the run, but a list that was asked for and lost does.
  // In the last case SmallSite has a missing link, so --fail-on-missing has its own ground to
  // fail, and the lost list still decides the code.
  const struct {
    const char* name;
    std::vector<std::string> options;
    int exit_code;
  } cases[] = {
      {"counts-line-only", {}, 0},
      {"missing", {"--missing"}, 3},
      {"orphans", {"--orphans"}, 3},
      {"problems", {"--problems"}, 3},
      {"missing-failing-on-missing", {"--missing", "--fail-on-missing"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The shell is there to point standard error at /dev/full, where writes fail for want of
    // space. After -c, the first argument becomes $0, the program, and the others become $@; exec
    // replaces the shell, so the exit code is the program's own.
    std::vector<std::string> args{"-c", "exec \"$0\" \"$@\" 2>/dev/full", kProgram, "--no-map"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(site_.string());
    const ProgramRun run = RunProgram("/bin/sh", args);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

TEST_F(VeltraneMapTest, StandardOutputThatCannotBeWrittenExitsThree) {
  SmallSite();
  const ProgramRun run = Run({site_.string()}, "/dev/full");
  EXPECT_EQ(run.exit_code, 3);
  // Standard error still works here, so the counts line is expected before the failure. Only the
  // beginning is compared, which leaves the text after the message open.
  EXPECT_EQ(run.err.rfind(kSmallCounts + "Could not write the map to standard output", 0), 0u)
      << run.err;
}

TEST_F(VeltraneMapTest, UsageErrorsExitTwoWithOneLineNamingTheProblemAndAPointerToHelp) {
  const std::string pointer = "\nTry 'veltrane-map --help' for more information.\n";
  for (const testing::UsageErrorCase& c : testing::UsageErrorCases()) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Run(std::vector<std::string>(c.args.begin(), c.args.end()));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string("veltrane-map: ") + c.error, 0), 0u) << run.err;
    // Must stop the test when it fails: the sizes are unsigned, so a shorter text would make the
    // subtractions below wrap round to a huge position.
    ASSERT_GE(run.err.size(), pointer.size());
    EXPECT_EQ(run.err.substr(run.err.size() - pointer.size()), pointer);
    // The pointer starts with a line feed, so when the first line feed of the whole text is found
    // there, the problem before it takes one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - pointer.size()) << "one line of problem";
  }
  // The whole message, for one of them.
  EXPECT_EQ(Run({"--format=xml", "site"}).err,
            "veltrane-map: unknown format xml (text, json, csv or dot)" + pointer);
}

TEST_F(VeltraneMapTest, VersionPrintsTheNameAndTheProjectVersion) {
  // The vector type is spelled out because a range-for cannot deduce it from nested braces. In the
  // second list --version follows a base directory and still wins over mapping it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"site", "--version"}}) {
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "veltrane-map (Veltrane) " VELTRANE_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(VeltraneMapTest, HelpPrintsTheUsageOnStandardOutput) {
  const ProgramRun run = Run({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("usage: veltrane-map [--home FILE]", 0), 0u);
  EXPECT_EQ(run.err, "");
  // It fits a terminal of 80 columns.
  std::size_t start = 0;
  while (start < run.out.size()) {
    const std::size_t end = run.out.find('\n', start);
    // On a last line without a line feed, end is npos and substr stops at the end of the text; the
    // update of start then ends the loop. Lines may have at most 79 characters.
    const std::string line = run.out.substr(start, end - start);
    EXPECT_LT(line.size(), 80u) << line;
    start = end == std::string::npos ? run.out.size() : end + 1;
  }
}

TEST(VeltraneMapExample, SampleSiteGivesTheExpectedMapFile) {
  const fs::path examples = VELTRANE_EXAMPLES_DIR;
  // This test has no fixture and so no scratch directory. The process id keeps the directories of
  // test programs running at the same time apart.
  const fs::path dir =
      fs::temp_directory_path() / ("veltrane-example-" + std::to_string(::getpid()));
  fs::create_directory(dir);
  const fs::path map = dir / "site.map.txt";
  const ProgramRun run = RunProgram(kProgram, {"--home", "index.htm", "--host", "www.example.test",
                                               "-o", map.string(), (examples / "site").string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(
      run.err,
      "20 links, 2 missing, 3 circular, 2 offsite\n"
      "1 links use a scheme the classic scanner reads as a file name (mailto): try --html5.\n");
  const std::string expected = ReadFile(examples / "site.map.txt");
  // Checks the sample before it is used: if a tool had turned its line ends into LF, the
  // comparison below would fail for a reason that has nothing to do with the program.
  EXPECT_EQ(expected.find("\r\n"), kLegend.size()) << "the expected file keeps its CR LF";
  // Written as a plain comparison, so that a failure names the file without printing both maps.
  EXPECT_TRUE(ReadFile(map) == expected) << "differs from examples/site.map.txt";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace veltrane
