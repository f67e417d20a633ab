/*
 * Parses argument lists in memory and checks the request, the error text and the option values
 * that come out. The cases cover three things: what holds when an option is absent, how a value is
 * told from an option or an operand, and which request wins when several arguments could decide
 * it. Where a run is expected, several tests stop at once if the request differs and print the
 * parser's error, since the options would mean little then.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "parse_command_line.h"
#include "usage_errors.h"

namespace veltrane {
namespace {

using testing::ParseCommandLine;

TEST(CliOptions, DefaultsWithBaseDirAlone) {
  const CliParse p = ParseCommandLine({"site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  // Home and the output file are optional values, so "not given" stays distinct from an empty
  // string, which EmptyValuesAreKept relies on.
  EXPECT_FALSE(p.Options.Home.has_value()) << "the run picks the home page";
  EXPECT_EQ(p.Options.Host, "");
  EXPECT_EQ(p.Options.Scheme, "http");
  EXPECT_FALSE(p.Options.OutputFile.has_value());
  EXPECT_FALSE(p.Options.NoMap);
  EXPECT_FALSE(p.Options.Quiet);
  EXPECT_EQ(p.Options.BaseDir, "site");
}

TEST(CliOptions, EveryOptionInBothSpellings) {
  // Both passes must end in the same options, so the checks below are shared and the trace says
  // which spelling failed.
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "--opt=value" : "--opt value");
    std::vector<std::string> args;
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"--home", "start.html"}, {"--host", "www.example.test"}, {"--scheme", "File"}}) {
      if (joined) {
        args.push_back(name + "=" + value);
      } else {
        args.push_back(name);
        args.push_back(value);
      }
    }
    // The "--" has to stand right before the directory: without it, "--odd-dir" would be read as
    // an option.
    args.insert(args.end(), {"-o", "-map.txt", "--quiet", "--", "--odd-dir"});
    const CliParse p = ParseCommandLine(args);
    ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
    EXPECT_EQ(p.Options.Home, "start.html");
    EXPECT_EQ(p.Options.Host, "www.example.test");
    EXPECT_EQ(p.Options.Scheme, "File");
    EXPECT_EQ(p.Options.OutputFile, "-map.txt") << "a value may begin with a dash";
    EXPECT_TRUE(p.Options.Quiet);
    EXPECT_EQ(p.Options.BaseDir, "--odd-dir") << "after -- everything is BASE_DIR";
  }
}

TEST(CliOptions, EmptyValuesAreKept) {
  // The empty text is passed both as a separate argument and after "=". An empty scheme replaces
  // the default "http" and does not fall back to it.
  const CliParse p = ParseCommandLine({"--home", "", "--scheme=", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Home, "");
  EXPECT_EQ(p.Options.Scheme, "");
}

TEST(CliOptions, UsageErrors) {
  for (const testing::UsageErrorCase& c : testing::UsageErrorCases()) {
    SCOPED_TRACE(c.name);
    // The shared cases keep their arguments in a container of their own, so they are copied into
    // the strings the parser helper takes.
    const CliParse p = ParseCommandLine(std::vector<std::string>(c.args.begin(), c.args.end()));
    EXPECT_EQ(p.Request, CliRequest::UsageError);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // error begins with the expected text; what follows it may vary.
    EXPECT_EQ(p.Error.rfind(c.error, 0), 0u) << p.Error;
  }
}

TEST(CliOptions, ExcludesMayBeGivenAgainAndAreKeptInOrder) {
  // Patterns and pattern files are interleaved here, yet each kind goes to its own list in the
  // order given. The empty pattern is kept as an entry.
  const CliParse p = ParseCommandLine({"--exclude", "^a/", "--exclude=\\.pdf$", "--exclude-file",
                                       "x.txt", "--exclude", "", "--exclude-file=y.txt", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Excludes, (std::vector<std::string>{"^a/", "\\.pdf$", ""}));
  EXPECT_EQ(p.Options.ExcludeFiles, (std::vector<std::string>{"x.txt", "y.txt"}));
  EXPECT_TRUE(Excluding(p.Options));
  EXPECT_FALSE(Excluding(ParseCommandLine({"site"}).Options));
}

TEST(CliOptions, OptionsForCiAndEditors) {
  const CliParse p = ParseCommandLine({"--diff", "old.json", "--fail-on-new", "--case-sensitive",
                                       "--problems", "--junit=report.xml", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_TRUE(p.Options.FailOnNew);
  EXPECT_TRUE(p.Options.CaseSensitive);
  EXPECT_TRUE(p.Options.Problems);
  EXPECT_EQ(p.Options.Junit, "report.xml");
}

TEST(CliOptions, BaseDirOfAnyLengthIsTakenWhole) {
  // The lengths lie on both sides of 255, the largest count one byte can hold, and go well past
  // it, so a cut or wrapped length would show.
  for (const std::size_t length : {254, 255, 256, 300, 4000}) {
    const std::string dir(length, 'd');
    const CliParse p = ParseCommandLine({dir});
    EXPECT_EQ(p.Request, CliRequest::Run) << length;
    EXPECT_EQ(p.Options.BaseDir, dir) << length;
  }
}

// A help flag counts even after the directory. Straight after an option that takes a value it
// becomes that value, and after "--" it becomes the directory.
TEST(CliOptions, HelpUnlessItIsAValueOrAnOperand) {
  EXPECT_EQ(ParseCommandLine({"--help"}).Request, CliRequest::Help);
  EXPECT_EQ(ParseCommandLine({"site", "-h"}).Request, CliRequest::Help);
  const CliParse value = ParseCommandLine({"--home", "-h", "site"});
  EXPECT_EQ(value.Request, CliRequest::Run);
  EXPECT_EQ(value.Options.Home, "-h");
  EXPECT_EQ(ParseCommandLine({"--", "-h"}).Options.BaseDir, "-h");
}

TEST(CliOptions, VersionUnlessItIsAValueOrAnOperandOrComesAfterAnError) {
  EXPECT_EQ(ParseCommandLine({"--version"}).Request, CliRequest::Version);
  // The first argument that settles the outcome wins: the version request comes before "--bogus"
  // here, so the bad option does no harm, while in the next line the error comes first and stands.
  EXPECT_EQ(ParseCommandLine({"site", "--version", "--bogus"}).Request, CliRequest::Version);
  EXPECT_EQ(ParseCommandLine({"--bogus", "--version"}).Request, CliRequest::UsageError);
  EXPECT_EQ(ParseCommandLine({"--version", "--help"}).Request, CliRequest::Version);
  EXPECT_EQ(ParseCommandLine({"--host", "--version", "site"}).Options.Host, "--version");
  EXPECT_EQ(ParseCommandLine({"--", "--version"}).Options.BaseDir, "--version");
}

TEST(CliOptions, BaseUrlGivesSchemeHostAndPublishedDirectory) {
  // The scheme and host come out in lower case, and the path "/3" gains a closing slash to become
  // the prefix "/3/". Without the option the prefix is "/".
  const CliParse p = ParseCommandLine({"--html5", "--base-url=HTTPS://Docs.Test/3", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Scheme, "https");
  EXPECT_EQ(p.Options.Host, "docs.test");
  EXPECT_EQ(p.Options.PathPrefix, "/3/");
  EXPECT_EQ(ParseCommandLine({"site"}).Options.PathPrefix, "/");
}

TEST(CliOptions, TheOffsiteCheckAndItsOptions) {
  // Mixes joined and separate spellings on purpose, so that numbers, lists and durations are
  // parsed from both forms, and gives values that differ from the defaults checked at the end.
  const CliParse p = ParseCommandLine({"--check-offsite",
                                       "--offsite-connections=8",
                                       "--offsite-per-host",
                                       "2",
                                       "--offsite-timeout",
                                       "0.5",
                                       "--offsite-retries",
                                       "0",
                                       "--offsite-accept",
                                       "200-299,403",
                                       "--offsite-exclude",
                                       "^https://private",
                                       "--offsite-exclude=\\.invalid/",
                                       "--offsite-insecure",
                                       "--offsite-cache",
                                       "c.json",
                                       "--offsite-cache-age",
                                       "12h",
                                       "--fail-on-offsite",
                                       "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  const CliOptions& o = p.Options;
  EXPECT_TRUE(o.CheckOffsite);
  EXPECT_EQ(o.Offsite.Connections, 8);
  EXPECT_EQ(o.Offsite.PerHost, 2);
  // One half is exact in binary, so comparing the floating-point value for equality is sound here.
  EXPECT_EQ(o.Offsite.Timeout, 0.5);
  // Zero is a real setting that turns the default of 2 off, not a sign that the option is absent.
  EXPECT_EQ(o.Offsite.Retries, 0);
  // A single status becomes a range with equal ends, so "200-299,403" gives 200 to 299 and 403 to
  // 403.
  EXPECT_EQ(o.Offsite.Accept, (std::vector<std::pair<int, int>>{{200, 299}, {403, 403}}));
  EXPECT_EQ(o.OffsiteExclude, (std::vector<std::string>{"^https://private", "\\.invalid/"}));
  EXPECT_TRUE(o.OffsiteInsecure);
  EXPECT_EQ(o.OffsiteCache, "c.json");
  // The age is held in seconds: "12h" gives 43200, and the default below, 86400, is one day.
  EXPECT_EQ(o.Offsite.CacheAge, 12 * 3600.0);
  EXPECT_TRUE(o.FailOnOffsite);
  // Parses again with the check alone switched on, so the values below are the parser's own
  // defaults.
  const CliOptions defaults = ParseCommandLine({"--check-offsite", "site"}).Options;
  EXPECT_EQ(defaults.Offsite.Connections, 64);
  EXPECT_EQ(defaults.Offsite.PerHost, 4);
  EXPECT_EQ(defaults.Offsite.Timeout, 20.0);
  EXPECT_EQ(defaults.Offsite.Retries, 2);
  EXPECT_EQ(defaults.Offsite.CacheAge, 86400.0);
  EXPECT_FALSE(ParseCommandLine({"site"}).Options.CheckOffsite);
}

}  // namespace
}  // namespace veltrane
