// The problem lines, the JUnit report and the warning of a --diff map made by
// another run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "crawl_test_support.h"
#include "model/site_map.h"
#include "report/junit_report.h"
#include "report/map_diff.h"
#include "report/problem_list.h"

namespace veltrane {
namespace {

using testing::TempSite;

// A line of 0 drops the number and its colon, as in the last case. The fifth value, the name on
// disk, appears in parentheses for a case-only match.
TEST(ProblemLine, NamesPageLineAndTargetAsCompilersDo) {
  const struct {
    Problem problem;
    const char* line;
  } cases[] = {
      {{ProblemKind::MissingLink, "docs/a.html", 12, "docs/gone.html", {}},
       "docs/a.html:12: missing link docs/gone.html"},
      {{ProblemKind::CaseOnlyMatch, "index.htm", 3, "Pics/Logo.gif", "pics/logo.gif"},
       "index.htm:3: case-only match Pics/Logo.gif (on disk pics/logo.gif)"},
      {{ProblemKind::MissingAnchor, "index.htm", 7, "x.htm#intro", {}},
       "index.htm:7: missing anchor x.htm#intro"},
      {{ProblemKind::MissingLink, "index.htm", 0, "gone.htm", {}},
       "index.htm: missing link gone.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProblemLine(c.problem), c.line);
}

// The report of a crawled site whose page names hold markup characters, bytes that
// are not UTF-8 and a control character.
TEST(JunitReport, OneTestCaseAPageOneFailureAProblemAndTextXmlCanHold) {
  TempSite site;
  site.Write("index.htm", "<A HREF=\"a&b.htm\">a</A>\n<A HREF=\"gone.htm\">g</A>\n");
  // The link back to index.htm finds a page that exists, so this page adds one problem, from its
  // first link.
  site.Write("a&b.htm", "<A HREF=\"x\xE9\x01<.htm\">x</A>\n<A HREF=\"index.htm\">i</A>\n");
  SiteMap map;
  map.BaseDir = site.BaseDir();
  LinkAddress home;
  home.Host = "site";
  home.Scheme = "http";
  home.Path = "index.htm";
  SiteCrawl(map, home, nullptr);
  const std::vector<Problem> problems = CollectProblems(map, nullptr, nullptr);
  ASSERT_EQ(problems.size(), 2u);
  // The plain lines put a&b.htm first and keep the bytes E9 and 01 as they are; the report below
  // starts with the home page instead.
  EXPECT_EQ(ProblemLinesText(problems),
            "a&b.htm:1: missing link x\xE9\x01<.htm\nindex.htm:2: missing link gone.htm\n");
  // The tests attribute counts the two pages that exist, not the missing targets, and failures
  // counts the problems. XML 1.0 cannot hold the control character 01 even as a reference, so it
  // becomes U+FFFD (EF BF BD) as the stray E9 does, while & and < become entities.
  EXPECT_EQ(JunitReportText(map, problems, "veltrane-map"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuites name=\"veltrane-map\" tests=\"2\" failures=\"2\" errors=\"0\">\n"
            "  <testsuite name=\"veltrane-map\" tests=\"2\" failures=\"2\" errors=\"0\" "
            "skipped=\"0\">\n"
            "    <testcase classname=\"veltrane-map\" name=\"index.htm\">\n"
            "      <failure type=\"missing link\" message=\"index.htm:2: missing link "
            "gone.htm\">index.htm:2: missing link gone.htm</failure>\n"
            "    </testcase>\n"
            "    <testcase classname=\"veltrane-map\" name=\"a&amp;b.htm\">\n"
            "      <failure type=\"missing link\" message=\"a&amp;b.htm:1: missing link "
            "x\xEF\xBF\xBD\xEF\xBF\xBD&lt;.htm\">a&amp;b.htm:1: missing link "
            "x\xEF\xBF\xBD\xEF\xBF\xBD&lt;.htm</failure>\n"
            "    </testcase>\n"
            "  </testsuite>\n"
            "</testsuites>\n");
}

TEST(BaselineMismatch, NamesWhatTheEarlierRunHadOtherwise) {
  // The values are, in order, whether the run is known, its base directory, its home page and
  // whether it used --html5. The warning quotes the earlier run's values, and just those that
  // differ from these.
  const MapRun now{true, "site", "index.htm", false};
  // In unknown-run the other three values differ as well, yet the text stays empty, because the
  // first one is false.
  const struct {
    const char* name;
    MapRun then;
    const char* text;
  } cases[] = {
      {"same-run", {true, "site", "index.htm", false}, ""},
      {"unknown-run", {false, "other", "x.htm", true}, ""},
      {"other-base-dir",
       {true, "old/site", "index.htm", false},
       "Warning: old.json was made by another run (BASE_DIR old/site): links may differ for "
       "that alone"},
      {"everything-else",
       {true, "old", "start.html", true},
       "Warning: old.json was made by another run (BASE_DIR old, home page start.html, with "
       "--html5): links may differ for that alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BaselineMismatchText("old.json", c.then, now), c.text);
  }
}

}  // namespace
}  // namespace veltrane
