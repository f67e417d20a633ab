// The link scanner side by side with a plain second reading of its rules, on
// thousands of seeded random pages full of the scanner's quirks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/link_scanner.h"
#include "crawl_test_support.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "quirky_page.h"
#include "reference_scanner.h"

namespace veltrane {
namespace {

using fuzz::ReferenceLink;
using fuzz::ReferenceScanner;
using testing::MemoryPage;
using testing::ProgressLog;
using testing::QuirkyText;
using testing::ScopedFakeProgress;

// Both scanners get the same setting, because the hosts decide whether a link is on the site and
// the page's path completes a relative one.
struct PageSetting {
  std::string site_host, page_host, page_scheme, page_path;
};

// Runs LinkScanner over `bytes` until it reports no further link, at the page's end or on a
// cancel. `pumps` receives the number of progress pumps, which the caller compares as well as the
// links.
std::vector<ReferenceLink> ProductLinks(const std::string& bytes, const PageSetting& s,
                                        long cancel_at_pump, long& pumps) {
  SiteMap map;
  map.SiteHost = s.site_host;
  LinkAddress page;
  page.Host = s.page_host;
  page.Scheme = s.page_scheme;
  page.Path = s.page_path;
  map.AddLink(page);
  ProgressLog log;
  log.cancel_at_pump = cancel_at_pump;
  // Counts into `log` and raises CancelRequested at the chosen pump. It holds `log` by reference,
  // so `log` is declared first.
  ScopedFakeProgress progress(log);
  PageReader file(MemoryPage(bytes));
  std::vector<ReferenceLink> links;
  LinkScanner scanner;
  LinkAddress address;
  for (;;) {
    ClearAddress(address);
    if (!scanner.FindNextLink(file, address, map)) break;
    links.push_back({address.Scheme.ToString(), address.Host.ToString(), address.Path.ToString()});
  }
  // The flag is global and a cancelled round leaves it set; without the reset the next round would
  // stop before its first byte.
  CancelRequested = false;
  pumps = log.pumps;
  return links;
}

std::string Show(const std::vector<ReferenceLink>& links) {
  std::string text;
  for (const ReferenceLink& l : links) text += "[" + l.Scheme + "|" + l.Host + "|" + l.Path + "]\n";
  return text;
}

// Keeps bytes 32 to 126 and writes the others as hex, a line feed as \x0A. The unsigned char makes
// byte 0xE9 come out as \xE9 and not as a longer, sign-extended number.
std::string Escaped(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127) {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

PageSetting RandomSetting(QuirkyText& random) {
  // The last path has a directory part of 251 characters with its backslash, so a relative target
  // has room for 4 more before the cut at 255.
  static const std::vector<std::string> kPages = {"index.htm",
                                                  "docs\\index.htm",
                                                  "docs\\guide\\p.htm",
                                                  "a/b.htm",
                                                  "\\",
                                                  "",
                                                  "old.dir\\x.htm",
                                                  std::string(250, 'd') + "\\p.htm"};
  static const std::vector<std::string> kSchemes = {"http", "", "FILE", "x"};
  PageSetting s;
  s.site_host = random.OneIn(8) ? "" : "site";
  s.page_host = random.OneIn(6) ? "other" : s.site_host;
  s.page_scheme = random.Pick(kSchemes);
  s.page_path = random.Pick(kPages);
  return s;
}

TEST(LinkScannerDifferential, AgreesWithThePlainReadingOnRandomPages) {
  QuirkyText random(20261222);
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    const PageSetting s = RandomSetting(random);
    // Now and then a page longer than the reader's buffer.
    const int pieces = random.OneIn(50) ? 4000 + random.Below(4000) : random.Below(40);
    std::string bytes = random.Page(static_cast<std::size_t>(pieces));
    // Now and then a page whose end falls inside a tag.
    if (random.OneIn(4) && !bytes.empty()) {
      // The check for an empty page keeps Below from being called with 0.
      bytes.resize(static_cast<std::size_t>(random.Below(static_cast<int>(bytes.size()))) + 1);
    }
    // In ProgressLog 0 means no cancel, so a drawn number is raised by 1.
    const long cancel_at = random.OneIn(10) ? random.Below(40) + 1 : 0;
    long pumps = 0;
    const std::vector<ReferenceLink> product = ProductLinks(bytes, s, cancel_at, pumps);
    // The page's fields go first and the site's host last, unlike in PageSetting; as all are
    // strings, a swap would still compile.
    ReferenceScanner reference(bytes, {s.page_host, s.page_scheme, s.page_path, s.site_host},
                               cancel_at);
    std::vector<ReferenceLink> expected;
    for (ReferenceLink link; reference.FindNextLink(link);) expected.push_back(link);
    ASSERT_EQ(Show(product), Show(expected))
        << "round " << round << ", page \"" << Escaped(s.page_path) << "\", page host \""
        << s.page_host << "\", site \"" << s.site_host << "\", cancel at " << cancel_at
        << "\ninput: " << Escaped(bytes);
    // Equal links are not enough: differing pump counts show that the two read the page
    // differently.
    ASSERT_EQ(pumps, reference.Pumps()) << "round " << round << "\ninput: " << Escaped(bytes);
    ++compared;
  }
  EXPECT_EQ(compared, 4000);
}

}  // namespace
}  // namespace veltrane
