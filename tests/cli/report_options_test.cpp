// The options of veltrane-map's machine-readable maps and lists.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "parse_command_line.h"
#include "run/crawl_run.h"

namespace veltrane {
namespace {

using testing::ParseCommandLine;

TEST(ReportOptions, DefaultIsTheMapTextWithNoLists) {
  const CliParse p = ParseCommandLine({"site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Format, MapFileFormat::Utf8Text);
  EXPECT_FALSE(p.Options.Missing || p.Options.Orphans || p.Options.FailOnMissing ||
               p.Options.Html5 || p.Options.Diff.has_value());
}

TEST(ReportOptions, EachFormatByName) {
  const std::vector<std::pair<std::string, MapFileFormat>> formats = {
      {"text", MapFileFormat::Utf8Text},
      {"json", MapFileFormat::Json},
      {"csv", MapFileFormat::Csv},
      {"dot", MapFileFormat::Dot}};
  for (const auto& [name, format] : formats) {
    // The name is joined to the option with "=" here, while the test of all flags passes --format
    // and json as two arguments; both spellings must reach the same field.
    const CliParse p = ParseCommandLine({"--format=" + name, "site"});
    ASSERT_EQ(p.Request, CliRequest::Run) << name << ": " << p.Error;
    EXPECT_EQ(p.Options.Format, format) << name;
  }
}

TEST(ReportOptions, EveryFlagAndTheDiffFile) {
  // --diff, --format and -o each take the next argument as their value, so old.json, json and
  // map.json must not be read as the site.
  const CliParse p =
      ParseCommandLine({"--missing", "--orphans", "--fail-on-missing", "--html5", "--diff",
                        "old.json", "--format", "json", "-o", "map.json", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_TRUE(p.Options.Missing && p.Options.Orphans && p.Options.FailOnMissing && p.Options.Html5);
  EXPECT_EQ(p.Options.Diff, "old.json");
  EXPECT_EQ(p.Options.OutputFile, "map.json");
}

// The index files a run tries for a directory: the list as given, split at its
// commas; without the option, index.html and index.htm with --html5 and none without.
TEST(ReportOptions, IndexFilesAsGivenOrByMode) {
  using Files = std::vector<std::string>;
  // An empty list is not the same as no option: --index-files "" turns off the two names that
  // --html5 alone would give. Empty pieces are dropped, so ",a.htm,,b.html," splits into five
  // pieces of which a.htm and b.html remain, in their order.
  const struct {
    std::vector<std::string> args;
    Files files;
  } cases[] = {
      {{"site"}, {}},
      {{"--html5", "site"}, {"index.html", "index.htm"}},
      {{"--html5", "--index-files", "", "site"}, {}},
      {{"--index-files=default.htm", "site"}, {"default.htm"}},
      {{"--html5", "--index-files", ",a.htm,,b.html,", "site"}, {"a.htm", "b.html"}},
  };
  for (const auto& c : cases) {
    const CliParse p = ParseCommandLine(c.args);
    ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
    // The check goes through the crawl request and not just the parsed options, because the result
    // depends on the mode as well as on the option's own value.
    EXPECT_EQ(IndexFilesOf(CrawlRequestOf(p.Options)), c.files) << c.args[0];
  }
  const CliParse anchors = ParseCommandLine({"--html5", "--check-anchors", "site"});
  ASSERT_EQ(anchors.Request, CliRequest::Run) << anchors.Error;
  EXPECT_TRUE(anchors.Options.CheckAnchors);
  // The threads that read pages ahead, as given; without the option, the default.
  const CliParse none = ParseCommandLine({"--html5", "--parse-ahead", "0", "site"});
  ASSERT_EQ(none.Request, CliRequest::Run) << none.Error;
  // Zero is a value of its own and must survive the way into the request; it must not turn into
  // "not given", which the last check here expects to be an empty optional.
  EXPECT_EQ(CrawlRequestOf(none.Options).ParseAheadThreads, 0u);
  const CliParse most = ParseCommandLine({"--html5", "--parse-ahead=64", "site"});
  ASSERT_EQ(most.Request, CliRequest::Run) << most.Error;
  EXPECT_EQ(CrawlRequestOf(most.Options).ParseAheadThreads, 64u);
  const CliParse by_default = ParseCommandLine({"--html5", "site"});
  EXPECT_FALSE(CrawlRequestOf(by_default.Options).ParseAheadThreads.has_value());
}

TEST(ReportOptions, TextFormatMayGoWithNoMap) {
  // Naming the text format explicitly must be accepted beside --no-map, although no map is then
  // asked for.
  const CliParse p = ParseCommandLine({"--format", "text", "--no-map", "site"});
  EXPECT_EQ(p.Request, CliRequest::Run) << p.Error;
}

}  // namespace
}  // namespace veltrane
