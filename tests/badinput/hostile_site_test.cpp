// A site holding every kind of hostile file, and base directories and home pages
// that cannot be used: the crawl and veltrane-map give the expected tree or a
// clear message, never a crash or a hang.

#include "hostile_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "run_program.h"

namespace veltrane {
namespace {

using testing::ExpectedNode;
using testing::ProgramRun;
using testing::ReadFile;
using testing::RunProgram;
using testing::ScratchDirectory;

const std::string kProgram = VELTRANE_MAP_PROGRAM;

// Builds the summary line the program must print, adding each comparison as 0 or 1. The home page
// counts as a link: for the hostile site, a user other than root gets 25 links, 14 missing, 1
// circular and 0 offsite.
std::string CountsLine(const std::vector<ExpectedNode>& tree) {
  int missing = 0, circular = 0, offsite = 0;
  for (const ExpectedNode& node : tree) {
    missing += node.kind == "M";
    circular += node.kind == "C";
    offsite += node.kind == "O";
  }
  return std::to_string(tree.size()) + " links, " + std::to_string(missing) + " missing, " +
         std::to_string(circular) + " circular, " + std::to_string(offsite) + " offsite\n";
}

TEST(HostileSite, CrawlGivesEachFileItsKindAndNeverLeavesTheSite) {
  ScratchDirectory dir;
  const std::vector<ExpectedNode> expected = testing::MakeHostileSite(dir);
  SiteMap map;
  // The base directory is given with its closing separator, a backslash even though the rest of
  // the path uses slashes.
  map.BaseDir = dir.Path("site") + "\\";
  LinkAddress home;
  // The host must be "site", because one of the links is a full address on that host and is
  // expected as a missing page of this site, not as offsite.
  home.Host = "site";
  home.Scheme = "http";
  home.Path = "index.htm";
  SiteCrawl(map, home, CrawlProgressFactory());
  EXPECT_EQ(testing::TreeOf(map), expected) << "outside.htm links to escaped.htm";
}

TEST(HostileSite, VeltraneMapSavesTheExpectedMap) {
  ScratchDirectory dir;
  const std::vector<ExpectedNode> expected = testing::MakeHostileSite(dir);
  const std::string map = dir.Path("map.txt");
  // Passes the same host as the crawl test above, so that one expected tree serves both.
  const ProgramRun run =
      RunProgram(kProgram, {"--host", "site", "-o", map, dir.Path("site")}, "", -1, 60);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, CountsLine(expected));
  // Compared as a plain truth value, so a mismatch does not print two whole maps of code page
  // bytes.
  EXPECT_TRUE(ReadFile(map) == testing::MapFileText(expected));
}

TEST(HostileSite, BaseDirectoryOrHomePageThatCannotBeUsedEndsWithTheMessage) {
  ScratchDirectory dir;
  // The page exists in "site", but "site/sub" is never made. The case that climbs out with ".." is
  // therefore answered with the message about the base directory, although the path would lead to
  // a real page by name.
  dir.Write("site/index.htm", "<A \"a.htm\">");
  dir.Write("plain-file", "<A \"a.htm\">");
  struct Case {
    const char* name;
    std::string base;
    std::string home;
    std::string why;  // the line after the message
  };
  const std::string not_a_directory = " is not a directory.";
  // An unusable base is reported ahead of the home page. With an empty base the reason names the
  // home page instead, and an empty home is shown there as "/".
  const Case cases[] = {
      {"base-does-not-exist", dir.Path("nowhere"), "index.htm",
       "BASE_DIR " + dir.Path("nowhere") + not_a_directory},
      {"base-is-a-file", dir.Path("plain-file"), "index.htm",
       "BASE_DIR " + dir.Path("plain-file") + not_a_directory},
      {"base-is-empty", "", "index.htm", "The home page index.htm is not there."},
      {"home-climbs-out", dir.Path("site/sub"), "..\\index.htm",
       "BASE_DIR " + dir.Path("site/sub") + not_a_directory},
      {"home-is-the-base-itself", dir.Path("site"), "",
       "The home page / is a directory, and no index files are tried."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunProgram(kProgram, {"--home", c.home, "--no-map", c.base}, "", -1, 60);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 1);
    // A home page typed with "/" is taken, and shown, with "\".
    std::string home = c.home;
    std::replace(home.begin(), home.end(), '/', '\\');
    // The home page is still the root of the tree and counts as missing, hence one link and one
    // missing in these cases. The base and home are joined with a backslash, so an empty base
    // gives "\index.htm".
    EXPECT_EQ(run.err, "1 links, 1 missing, 0 circular, 0 offsite\nThe file \"" + c.base + "\\" +
                           home + "\" does not exist or has no links.\n" + c.why + "\n");
  }
}

}  // namespace
}  // namespace veltrane
