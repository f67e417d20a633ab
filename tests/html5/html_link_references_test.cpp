// CollectHtmlLinks held against two references on the same pages: gumbo's document
// tree (the reading --html5 had before) and parse5 (run by Node.js), which builds its
// tree as the HTML standard says. The pages are the fixtures, the sample site, the
// fuzz corpus and pages of generated sites; on each, the links, their order and
// lines, the base, the anchors and the stylesheets must be the same. Where a
// reference parts from the collector for a reason, the page is a documented
// difference (documented_differences.h), checked here one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "documented_differences.h"
#include "gumbo_link_collector.h"
#include "html5/html_link_collector.h"
#include "html_link_fields.h"
#include "link_comparison.h"
#include "parse5_link_collector.h"
#include "site_generator.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

struct NamedPage {
  std::string Name;
  std::string Text;
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `dir`, read as a page whatever its name, in the order of the paths.
void AddFilesBelow(const fs::path& dir, std::vector<NamedPage>& pages) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    pages.push_back({fs::relative(file, VELTRANE_SOURCE_DIR).string(), FileText(file)});
  }
}

// Pages of generated sites: the benchmarks' site, and one with missing links and
// long names.
void AddGeneratedPages(std::vector<NamedPage>& pages) {
  bench::SiteSpec plain;
  bench::SiteSpec odd;
  odd.LinksPerPage = 40;
  odd.MissingLinksPerPage = 3;
  odd.OffsiteLinksPerPage = 4;
  odd.TextBytesPerLink = 7;
  odd.PageStem = "a-rather-long-stem-for-every-page-";
  for (std::size_t page = 0; page < 150; ++page) {
    pages.push_back({"generated " + bench::PagePath(plain, page), bench::PageText(plain, page)});
    pages.push_back({"generated odd " + bench::PagePath(odd, page), bench::PageText(odd, page)});
  }
}

const std::vector<NamedPage>& ReferencePages() {
  static const std::vector<NamedPage> pages = [] {
    std::vector<NamedPage> all;
    const fs::path source = VELTRANE_SOURCE_DIR;
    AddFilesBelow(source / "tests" / "fixtures", all);
    AddFilesBelow(source / "examples" / "site", all);
    AddFilesBelow(source / "fuzz" / "corpus", all);
    AddGeneratedPages(all);
    return all;
  }();
  return pages;
}

// The difference between `reference` and the collector on a page of the corpora, or
// empty: read exactly, but where a documented difference shows on the page.
std::string PageDifference(const NamedPage& page, const HtmlLinks& reference, Departs reader) {
  // `reader`: who `reference` is, as a documented difference names it.
  const HtmlLinks links = CollectHtmlLinks(page.Text);
  const DocumentedDifference* shown = DifferenceShownOn(page.Name.c_str());
  if (shown == nullptr) return FirstDifference(reference, links);
  if (shown->Who == Departs::BothTrees) return FirstLackedInAnyOrder(reference, links);
  return shown->Who == reader ? "" : FirstDifference(reference, links);
}

TEST(GumboReference, SameLinksOnEveryPage) {
  ASSERT_GT(ReferencePages().size(), 300u);
  for (const NamedPage& page : ReferencePages()) {
    EXPECT_EQ(PageDifference(page, CollectHtmlLinksWithGumbo(page.Text), Departs::Gumbo), "")
        << page.Name;
  }
}

TEST(GumboReference, ReadsEachDocumentedDifferenceOtherwise) {
  for (const DocumentedDifference& difference : DocumentedDifferences()) {
    EXPECT_NE(FirstDifference(CollectHtmlLinksWithGumbo(difference.Page),
                              CollectHtmlLinks(difference.Page)),
              "")
        << difference.Name << ": gumbo reads it as the collector does";
  }
}

Parse5Links RunParse5(const std::vector<std::string>& pages) {
  const Parse5Reference reference{VELTRANE_NODE_PROGRAM, VELTRANE_PARSE5_SCRIPT,
                                  VELTRANE_PARSE5_MODULES};
  if (reference.Node.empty()) return {{}, "no Node.js: scripts/install-deps.sh installs it"};
  if (!fs::exists(fs::path(reference.Modules) / "parse5" / "package.json")) {
    return {{}, "no parse5 in " + reference.Modules + ": scripts/install-deps.sh installs it"};
  }
  return CollectHtmlLinksWithParse5(reference, pages);
}

TEST(Parse5Reference, SameLinksOnEveryPage) {
  std::vector<std::string> texts;
  for (const NamedPage& page : ReferencePages()) texts.push_back(page.Text);
  const Parse5Links parse5 = RunParse5(texts);
  ASSERT_EQ(parse5.Error, "");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // No page of the corpora shows a difference of parse5's own.
    EXPECT_EQ(PageDifference(ReferencePages()[i], parse5.Links[i], Departs::BothTrees), "")
        << ReferencePages()[i].Name;
  }
}

TEST(Parse5Reference, ReadsEachDocumentedDifferenceAsItsRowSays) {
  std::vector<std::string> texts;
  for (const DocumentedDifference& difference : DocumentedDifferences()) {
    texts.push_back(difference.Page);
  }
  if (texts.empty()) return;
  const Parse5Links parse5 = RunParse5(texts);
  ASSERT_EQ(parse5.Error, "");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const DocumentedDifference& difference = DocumentedDifferences()[i];
    const std::string found = FirstDifference(parse5.Links[i], CollectHtmlLinks(texts[i]));
    if (difference.Who == Departs::Gumbo) {
      EXPECT_EQ(found, "") << difference.Name;
    } else {
      EXPECT_NE(found, "") << difference.Name << ": parse5 reads it as the collector does";
    }
  }
}

// The script's own output format, read without Node.js.
TEST(Parse5Reference, RecordsAreReadAsTheScriptWritesThem) {
  std::string error;
  const std::vector<HtmlLinks> pages = LinksFromParse5Records(
      "page a\nurl 1 x%20y\nsheet 2 s.css\nsrcset 3 a%201x,%20b%202x\nrefresh 4 0;url=n.htm\n"
      "css 5 @import%20'i.css';b{c:url(u%e9.png)}\nbase 6 /b/\nanchor 7 top\n"
      "piece 8 a{b:url(p.png)}%0a%0a\npiece 11 c{d:url(q.png)}%0ae{f:url(r.png)}\nstyle 8 \n"
      "end\npage b\nend\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(testing::UrlsOf(pages[0]),
            (std::vector<std::string>{"x y", "s.css", "a", "b", "n.htm", "i.css", "u\xE9.png",
                                      "p.png", "q.png", "r.png"}));
  EXPECT_EQ(testing::LinesOf(pages[0]),
            (std::vector<std::uint32_t>{1, 2, 3, 3, 4, 5, 5, 8, 11, 12}));
  EXPECT_EQ(testing::StylesheetPlacesOf(pages[0]), (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(pages[0].BaseHref, "/b/");
  EXPECT_EQ(pages[0].Anchors, std::vector<std::string>{"top"});
  EXPECT_TRUE(pages[1].Empty());
  for (const char* bad :
       {"url 1 x\n", "page a\nurl 1 x%2\nend\n", "page a\nfetch 1 x\nend\n", "page a\nurl 1 x\n"}) {
    error.clear();
    EXPECT_TRUE(LinksFromParse5Records(bad, error).empty()) << bad;
    EXPECT_NE(error, "") << bad;
  }
}

}  // namespace
}  // namespace veltrane
