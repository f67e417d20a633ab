// The options of veltrane-map's machine-readable maps and lists.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "parse_command_line.h"

namespace veltrane {
namespace {

using testing::ParseCommandLine;

TEST(ReportOptions, DefaultIsTheMapTextWithNoLists) {
  const CliParse p = ParseCommandLine({"site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Format, MapFormat::Text);
  EXPECT_FALSE(p.Options.Missing || p.Options.Orphans || p.Options.FailOnMissing ||
               p.Options.Html5 || p.Options.Diff);
}

TEST(ReportOptions, EachFormatByName) {
  const std::vector<std::pair<std::string, MapFormat>> formats = {{"text", MapFormat::Text},
                                                                  {"json", MapFormat::Json},
                                                                  {"csv", MapFormat::Csv},
                                                                  {"dot", MapFormat::Dot}};
  for (const auto& [name, format] : formats) {
    const CliParse p = ParseCommandLine({"--format=" + name, "site"});
    ASSERT_EQ(p.Request, CliRequest::Run) << name << ": " << p.Error;
    EXPECT_EQ(p.Options.Format, format) << name;
  }
}

TEST(ReportOptions, EveryFlagAndTheDiffFile) {
  const CliParse p =
      ParseCommandLine({"--missing", "--orphans", "--fail-on-missing", "--html5", "--diff",
                        "old.json", "--format", "json", "-o", "map.json", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_TRUE(p.Options.Missing && p.Options.Orphans && p.Options.FailOnMissing &&
              p.Options.Html5 && p.Options.Diff);
  EXPECT_EQ(p.Options.DiffFile, "old.json");
  EXPECT_EQ(p.Options.OutputFile, "map.json");
}

TEST(ReportOptions, UsageErrors) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {"unknown-format", {"--format", "xml", "site"}, "unknown format xml"},
      {"format-letter-case", {"--format", "JSON", "site"}, "unknown format JSON"},
      {"format-without-value", {"site", "--format"}, "--format needs a value"},
      {"format-with-no-map", {"--format", "csv", "--no-map", "site"}, "exclude each other"},
      {"flag-twice", {"--missing", "--missing", "site"}, "--missing is given more than once"},
      {"diff-twice", {"--diff", "a", "--diff=b", "site"}, "--diff is given more than once"},
      {"diff-without-value", {"site", "--diff"}, "--diff needs a value"},
      {"anchors-without-html5", {"--check-anchors", "site"}, "--check-anchors needs --html5"},
      {"index-files-twice",
       {"--index-files=a", "--index-files", "b", "site"},
       "--index-files is given more than once"},
      {"index-file-climbing",
       {"--index-files", "index.htm,..\\..\\index.htm", "site"},
       "--index-files ..\\..\\index.htm is not a file name: it holds \"\\\""},
      {"index-file-in-a-directory",
       {"--index-files=docs/index.html", "site"},
       "--index-files docs/index.html is not a file name: it holds \"/\""},
      {"index-file-dot-dot", {"--index-files", "a.htm,..", "site"}, ".. is not a file name"},
      {"index-file-dot", {"--index-files", ".", "site"}, ". is not a file name"},
  };
  for (const Case& c : cases) {
    const CliParse p = ParseCommandLine(c.args);
    EXPECT_EQ(p.Request, CliRequest::UsageError) << c.name;
    EXPECT_NE(p.Error.find(c.error), std::string::npos) << c.name << ": " << p.Error;
  }
}

// The index files a run tries for a directory: the list as given, split at its
// commas; without the option, index.html and index.htm with --html5 and none without.
TEST(ReportOptions, IndexFilesAsGivenOrByMode) {
  using Files = std::vector<std::string>;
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
    EXPECT_EQ(IndexFilesOf(p.Options), c.files) << c.args[0];
  }
  const CliParse anchors = ParseCommandLine({"--html5", "--check-anchors", "site"});
  ASSERT_EQ(anchors.Request, CliRequest::Run) << anchors.Error;
  EXPECT_TRUE(anchors.Options.CheckAnchors);
}

TEST(ReportOptions, TextFormatMayGoWithNoMap) {
  const CliParse p = ParseCommandLine({"--format", "text", "--no-map", "site"});
  EXPECT_EQ(p.Request, CliRequest::Run) << p.Error;
}

}  // namespace
}  // namespace veltrane
