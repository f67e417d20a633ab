/*
 * Checks SiteFileOpener against real files in temporary sites: which names open, whether letter
 * case had to be ignored, and which names must count as missing. Outside the CheckOpens test,
 * lookups go through OpenBelow, which turns a result into plain text and closes its descriptor, so
 * tests compare strings. ContentBelow does this with an opener of its own. The CheckOpens test
 * handles descriptors itself, because what the opener remembers between calls, and whether it
 * hands out a descriptor again, is what it checks.
 */
#include "crawl/site_file_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "crawl/site_file_name.h"
#include "crawl_test_support.h"

namespace veltrane {
namespace {

using testing::TempSite;

// What opening `path` below `base_dir` gives: the file's content, or "(missing)".
struct Opened {
  // A file holding exactly "(missing)" could not be told from a missing one, so no test writes
  // that text.
  std::string content;
  bool ignoring_case = false;
};

// Takes over the descriptor that Open hands out: it is read to its end and closed here. A negative
// descriptor becomes "(missing)", and must not come with a claim that a name matched.
Opened OpenBelow(SiteFileOpener& opener, const std::string& base_dir, const std::string& path) {
  const SiteFileOpener::Check found = opener.Open(SiteFileName(base_dir, path));
  const int fd = found.Fd;
  const bool ignoring_case = found.FoundIgnoringCase;
  if (fd < 0) {
    EXPECT_FALSE(ignoring_case) << path;
    return {"(missing)", false};
  }
  std::string content;
  // Longer files take several rounds of up to 256 bytes. read gives 0 at the end and -1 on an
  // error; both end the loop, so an error leaves what was read until then.
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, n);
  ::close(fd);
  return {content, ignoring_case};
}

// The opener lives for this one lookup, so nothing it learned earlier can decide the answer.
std::string ContentBelow(const TempSite& site, const std::string& path) {
  SiteFileOpener opener;
  return OpenBelow(opener, site.BaseDir(), path).content;
}

TEST(SiteFileOpener, RegularFileOpensExactly) {
  TempSite site;
  site.Write("docs/a.htm", "A");
  SiteFileOpener opener;
  // The name uses a backslash where the file was written with "/": both stand for the same
  // separator below the base.
  const Opened opened = OpenBelow(opener, site.BaseDir(), "docs\\a.htm");
  EXPECT_EQ(opened.content, "A");
  EXPECT_FALSE(opened.ignoring_case);
  EXPECT_EQ(ContentBelow(site, "docs\\b.htm"), "(missing)");
}

// A plain read-only open of a FIFO waits until some process opens it for writing. None does here,
// so an opener that waited would hang this test instead of failing it.
TEST(SiteFileOpener, FifoNamedLikeAPageIsMissingAndDoesNotBlock) {
  TempSite site;
  ASSERT_EQ(::mkfifo(site.Path("pipe.htm").c_str(), 0644), 0);
  EXPECT_EQ(ContentBelow(site, "pipe.htm"), "(missing)");
}

TEST(SiteFileOpener, DirectoryNamedLikeAPageIsMissing) {
  TempSite site;
  site.MakeDir("dir.htm");
  EXPECT_EQ(ContentBelow(site, "dir.htm"), "(missing)");
  // Opening a directory read-only succeeds on POSIX systems, so a valid descriptor alone does not
  // show that a name is a file.
  EXPECT_EQ(ContentBelow(site, ""), "(missing)") << "the base directory itself";
}

TEST(SiteFileOpener, SocketAndDeviceAreMissing) {
  TempSite site;
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_name = site.Path("sock.htm");
  // Strictly less, because strcpy below also writes the final NUL. A long temporary path stops the
  // test here instead of overrunning the fixed array.
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_name.c_str());
  // bind creates the entry sock.htm in the file system; before it there is nothing to find.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A link to a device needs no special rights, unlike making one. Reading /dev/null would give
  // empty content, which differs from "(missing)".
  std::filesystem::create_symlink("/dev/null", site.Path("null.htm"));
  EXPECT_EQ(ContentBelow(site, "sock.htm"), "(missing)");
  EXPECT_EQ(ContentBelow(site, "null.htm"), "(missing)");
  ::close(sock);
}

TEST(SiteFileOpener, SymbolicLinkToRegularFileOpens) {
  TempSite site;
  site.Write("real.htm", "R");
  // A relative target is resolved from the link's own directory, so this works wherever the
  // temporary site lies.
  std::filesystem::create_symlink("real.htm", site.Path("link.htm"));
  std::filesystem::create_symlink("nowhere.htm", site.Path("dangling.htm"));
  EXPECT_EQ(ContentBelow(site, "link.htm"), "R");
  EXPECT_EQ(ContentBelow(site, "dangling.htm"), "(missing)");
}

TEST(SiteFileOpener, ClimbingAboveTheBaseIsMissing) {
  TempSite outer;
  // The file really exists one level above the base, so a name that got through would give "S" and
  // fail the test.
  outer.Write("secret.htm", "S");
  outer.Write("site/docs/a.htm", "A");
  const std::string base = outer.Path("site") + "\\";
  SiteFileOpener opener;
  EXPECT_EQ(OpenBelow(opener, base, "..\\secret.htm").content, "(missing)");
  // "docs" and the first ".." cancel out; the second ".." is the one that leaves the base.
  EXPECT_EQ(OpenBelow(opener, base, "docs\\..\\..\\secret.htm").content, "(missing)");
  // "%2e%2e" decodes to "..", so the check has to hold for the decoded name.
  EXPECT_EQ(OpenBelow(opener, base, "%2e%2e/secret.htm").content, "(missing)");
  // The depth below the base goes 1, 0, 1, 2 and does not fall under 0.
  EXPECT_EQ(OpenBelow(opener, base, "docs\\..\\docs\\a.htm").content, "A") << "stays inside";
}

TEST(SiteFileOpener, PercentEscapesDecoded) {
  TempSite site;
  site.Write("my page.htm", "P");
  site.Write("100%.htm", "C");
  EXPECT_EQ(ContentBelow(site, "my%20page.htm"), "P");
  // The "%" is followed by ".h", which is not two hex digits, so it stands for itself.
  EXPECT_EQ(ContentBelow(site, "100%.htm"), "C");
  EXPECT_EQ(ContentBelow(site, "my page.htm#x"), "P");
}

// Takes over fd and closes it. For -1 the read fails at once and the result is empty, which fails
// a comparison with any expected content that is not empty.
std::string ReadAndClose(int fd) {
  std::string content;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, n);
  ::close(fd);
  return content;
}

// CheckOpens hands out a descriptor with the first success and later answers from memory with -1.
// Open goes to the file system again and leaves that memory as it is.
TEST(SiteFileOpener, CheckOpensTriesEachNameOnce) {
  // The site is taken not to change during a crawl: an outcome, once known, stays.
  TempSite site;
  // The capital "D" makes the lookup depend on ignoring case, so the remembered outcome has to
  // include that flag too.
  site.Write("Docs/a.htm", "A");
  SiteFileOpener opener;
  const SiteFileName found(site.BaseDir(), "docs\\a.htm");
  const SiteFileOpener::Check first = opener.CheckOpens(found);
  ASSERT_TRUE(first.Opens);
  EXPECT_TRUE(first.FoundIgnoringCase);
  ASSERT_GE(first.Fd, 0);
  EXPECT_EQ(ReadAndClose(first.Fd), "A");
  // With the file gone, a new attempt would fail, so a later success can only come from memory.
  std::filesystem::remove(site.Path("Docs/a.htm"));
  const SiteFileOpener::Check again = opener.CheckOpens(found);
  EXPECT_TRUE(again.Opens);
  EXPECT_TRUE(again.FoundIgnoringCase);
  EXPECT_EQ(again.Fd, -1) << "not opened a second time";

  const SiteFileName missing(site.BaseDir(), "b.htm");
  EXPECT_FALSE(opener.CheckOpens(missing).Opens);
  // The opposite case: the file appears after its absence was remembered.
  site.Write("b.htm", "B");
  EXPECT_FALSE(opener.CheckOpens(missing).Opens) << "remembered as missing";
  const SiteFileOpener::Check opened = opener.Open(missing);
  const int fd = opened.Fd;
  const bool ignoring_case = opened.FoundIgnoringCase;
  ASSERT_GE(fd, 0) << "Open always tries";
  EXPECT_FALSE(ignoring_case);
  EXPECT_EQ(ReadAndClose(fd), "B");
  EXPECT_FALSE(opener.CheckOpens(missing).Opens) << "and leaves what CheckOpens remembers";

  // Without its fragment "#top" is an empty name, which stands for the base directory and not for
  // a page.
  const SiteFileOpener::Check into_page = opener.CheckOpens(SiteFileName(site.BaseDir(), "#top"));
  EXPECT_FALSE(into_page.Opens);
  EXPECT_EQ(into_page.Fd, -1);
}

TEST(SiteFileOpener, NulInNameDoesNotOpen) {
  TempSite site;
  site.Write("a", "A");
  EXPECT_EQ(ContentBelow(site, "a%00b.htm"), "(missing)") << "a C string would open \"a\"";
}

TEST(SiteFileOpener, LetterCaseIgnoredBelowTheBase) {
  TempSite site;
  site.Write("Docs/Sub/Page.htm", "P");
  SiteFileOpener opener;
  const Opened opened = OpenBelow(opener, site.BaseDir(), "docs\\SUB\\page.HTM");
  EXPECT_EQ(opened.content, "P");
  EXPECT_TRUE(opened.ignoring_case);
  // Ignoring case does not loosen the length: "page.htm" is only a prefix match for "pages.htm".
  EXPECT_EQ(OpenBelow(opener, site.BaseDir(), "docs\\sub\\pages.htm").content, "(missing)");
}

TEST(SiteFileOpener, CaseBlindMatchTakesFirstEntryInByteOrder) {
  TempSite site;
  site.Write("page.htm", "lower");
  site.Write("Page.htm", "capital");
  site.Write("PAGE.htm", "capitals");
  EXPECT_EQ(ContentBelow(site, "page.htm"), "lower") << "the exact name wins";
  // No entry is spelled "pAge.htm". In byte order "PAGE.htm" comes first, since "A" is 65 and "a"
  // is 97 in the second place.
  EXPECT_EQ(ContentBelow(site, "pAge.htm"), "capitals");
}

// In a directory of many names that differ in letter case, in bytes above 127 (never
// folded) and in length, every spelling asked for finds the entry a plain search of the
// names in byte order finds: the exact one, else the first equal ignoring a to z.
TEST(SiteFileOpener, CaseBlindMatchAgreesWithAPlainSearchInALargeDirectory) {
  TempSite site;
  // The two-byte entries are a small and a capital accented letter in UTF-8, which must stay
  // different. "_" (95) lies between the capitals and the small letters, so an order taken from
  // folded names could differ from byte order.
  const std::string letters[] = {"a", "A", "b", "B", "\xC3\xA9", "\xC3\x89", "z", "_"};
  std::vector<std::string> names;
  // The fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 random(4011);
  for (int i = 0; i < 300; ++i) {
    std::string name;
    for (std::size_t n = 1 + random() % 4; n > 0; --n) name += letters[random() % 8];
    name += ".htm";
    // Duplicates are dropped, so there may be fewer than 300 names. Each file holds its own name,
    // and its content therefore tells which entry was opened.
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    site.Write(name, name);
  }
  // std::string compares chars as unsigned, so bytes above 127 sort after ASCII, which is the byte
  // order the opener is held to.
  std::sort(names.begin(), names.end());
  const auto fold = [](std::string text) {
    for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  };
  SiteFileOpener opener;
  for (int i = 0; i < 400; ++i) {
    std::string asked;
    for (std::size_t n = 1 + random() % 4; n > 0; --n) asked += letters[random() % 8];
    // All files end in ".htm", so a name asked for with ".HTM" has no exact entry and must go
    // through the case-blind search.
    asked += random() % 2 == 0 ? ".htm" : ".HTM";
    std::string expected = "(missing)";
    if (std::find(names.begin(), names.end(), asked) != names.end()) {
      expected = asked;
    } else {
      for (const std::string& name : names) {
        if (fold(name) != fold(asked)) continue;
        expected = name;
        break;
      }
    }
    EXPECT_EQ(OpenBelow(opener, site.BaseDir(), asked).content, expected) << asked;
  }
}

TEST(SiteFileOpener, CaseBlindMatchDoesNotBacktrack) {
  // "Ab" orders before "aB"; the first match is a file, so "aB/x.htm" is not looked for.
  TempSite site;
  site.Write("Ab", "file");
  site.Write("aB/x.htm", "X");
  EXPECT_EQ(ContentBelow(site, "aB\\x.htm"), "X") << "exact";
  EXPECT_EQ(ContentBelow(site, "AB\\x.htm"), "(missing)");
  // The exact spelling of a component is taken even where it leads nowhere.
  site.Write("a", "file");
  EXPECT_EQ(ContentBelow(site, "a\\x.htm"), "(missing)");
}

TEST(SiteFileOpener, ExactSpellingWinsAtEveryLevel) {
  TempSite site;
  site.Write("A/P.HTM", "capitals");
  site.Write("A/p.htm", "lower");
  site.Write("A/b/Q.htm", "Q below b");
  site.Write("A/B/q.htm", "q below B");
  struct Case {
    const char* path;
    const char* content;
  };
  // Each path starts with "a" where only "A" exists, so the flag is true in each row, even where
  // the later components are spelled exactly.
  const Case cases[] = {
      {"a\\p.htm", "lower"},         // "a" folded, "p.htm" spelled exactly
      {"a\\P.htm", "capitals"},      // no "P.htm": the first match in byte order
      {"a\\b\\q.htm", "Q below b"},  // "b" exactly, then "Q.htm" the only match
      {"a\\B\\Q.htm", "q below B"},
  };
  SiteFileOpener opener;
  for (const Case& c : cases) {
    const Opened opened = OpenBelow(opener, site.BaseDir(), c.path);
    EXPECT_EQ(opened.content, c.content) << c.path;
    EXPECT_TRUE(opened.ignoring_case) << c.path;
    // The matched path is returned as text; opening it directly must lead to the same file that
    // Open chose.
    const std::string matched = opener.MatchIgnoringCase(SiteFileName(site.BaseDir(), c.path));
    EXPECT_EQ(ReadAndClose(::open(matched.c_str(), O_RDONLY)), c.content) << c.path;
  }
  EXPECT_EQ(opener.MatchIgnoringCase(SiteFileName(site.BaseDir(), "A\\p.htm")), "")
      << "nothing to fold";
}

TEST(SiteFileOpener, DotSegmentsAreRemovedBeforeTheFileSystemSeesThem) {
  TempSite outer;
  outer.Write("secret.htm", "S");
  outer.Write("site/a.htm", "A");
  outer.Write("site/Docs/b.htm", "B");
  outer.Write("site/file.htm", "F");
  const std::string base = outer.Path("site") + "\\";
  struct Case {
    const char* path;
    const char* content;
  };
  // Segments are removed as text: "x\.\..\.\a.htm" loses its dots, then "x" with "..", and leaves
  // "a.htm". A name ending in a separator, "." or ".." still names a directory, so it is missing
  // even where a file of that name exists.
  const Case cases[] = {
      {"nodir\\..\\a.htm", "A"},  // no directory "nodir": the kernel could not go through it
      {"nodir%2F..%2Fa.htm", "A"},
      {"file.htm\\..\\a.htm", "A"},  // through a file's name
      {"x\\.\\..\\.\\a.htm", "A"},
      {"nodir\\..\\docs\\B.HTM", "B"},  // the letter-case match runs on the removed name
      {"a.htm\\", "(missing)"},         // a final "/" names a directory
      {"a.htm\\.", "(missing)"},
      {"docs\\b.htm\\x\\..", "(missing)"},
      {"nodir\\..\\..\\secret.htm", "(missing)"},  // climbs out: never opened
  };
  for (const Case& c : cases) {
    // A new opener for each row keeps one row's lookups from answering another's.
    SiteFileOpener opener;
    EXPECT_EQ(OpenBelow(opener, base, c.path).content, c.content) << c.path;
  }
}

TEST(SiteFileOpener, BaseDirectoryUsedAsGiven) {
  TempSite outer;
  outer.Write("site/page.htm", "P");
  SiteFileOpener opener;
  // Case is ignored only below the base: "SITE" is not matched to "site", while "PAGE.htm" inside
  // the right base is found.
  EXPECT_EQ(OpenBelow(opener, outer.Path("SITE") + "\\", "page.htm").content, "(missing)");
  EXPECT_EQ(OpenBelow(opener, outer.Path("site") + "\\", "PAGE.htm").content, "P");
}

// An exact entry settles the lookup even when it is of the wrong kind; the case-blind search is
// for names without one.
TEST(SiteFileOpener, ExistingDirectoryIsNotMatchedOnToAFile) {
  TempSite site;
  site.MakeDir("Page.htm");
  site.Write("page.htm", "file");
  EXPECT_EQ(ContentBelow(site, "Page.htm"), "(missing)") << "the exact name exists";
}

}  // namespace
}  // namespace veltrane
