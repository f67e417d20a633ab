#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "parse_command_line.h"

namespace veltrane {
namespace {

using testing::ParseCommandLine;

TEST(CliOptions, DefaultsWithBaseDirAlone) {
  const CliParse p = ParseCommandLine({"site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Home, "index.htm");
  EXPECT_EQ(p.Options.Host, "");
  EXPECT_EQ(p.Options.Scheme, "http");
  EXPECT_FALSE(p.Options.WriteFile);
  EXPECT_FALSE(p.Options.NoMap);
  EXPECT_FALSE(p.Options.Quiet);
  EXPECT_EQ(p.Options.BaseDir, "site");
}

TEST(CliOptions, EveryOptionInBothSpellings) {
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
    args.insert(args.end(), {"-o", "-map.txt", "--quiet", "--", "--odd-dir"});
    const CliParse p = ParseCommandLine(args);
    ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
    EXPECT_EQ(p.Options.Home, "start.html");
    EXPECT_EQ(p.Options.Host, "www.example.test");
    EXPECT_EQ(p.Options.Scheme, "File");
    EXPECT_TRUE(p.Options.WriteFile);
    EXPECT_EQ(p.Options.OutputFile, "-map.txt") << "a value may begin with a dash";
    EXPECT_TRUE(p.Options.Quiet);
    EXPECT_EQ(p.Options.BaseDir, "--odd-dir") << "after -- everything is BASE_DIR";
  }
}

TEST(CliOptions, EmptyValuesAreKept) {
  const CliParse p = ParseCommandLine({"--home", "", "--scheme=", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Home, "");
  EXPECT_EQ(p.Options.Scheme, "");
}

TEST(CliOptions, UsageErrors) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"no-base-dir", {}, "BASE_DIR is missing"},
      {"only-options", {"--quiet"}, "BASE_DIR is missing"},
      {"two-base-dirs", {"a", "b"}, "more than one BASE_DIR: b"},
      {"unknown-option", {"--verbose", "site"}, "unknown option --verbose"},
      {"unknown-short-option", {"-x", "site"}, "unknown option -x"},
      {"joined-form-of-a-flag", {"--quiet=yes", "site"}, "unknown option --quiet=yes"},
      {"missing-value", {"site", "--home"}, "--home needs a value"},
      {"missing-output-file", {"site", "-o"}, "-o needs a value"},
      {"output-and-no-map",
       {"-o", "m.txt", "--no-map", "site"},
       "-o and --no-map exclude each other"},
      {"home-twice", {"--home", "a.htm", "--home=b.htm", "site"}, "--home is given more than once"},
      {"quiet-twice", {"--quiet", "--quiet", "site"}, "--quiet is given more than once"},
      {"bad-exclude",
       {"--exclude", "^a/", "--exclude", "(x", "site"},
       "--exclude (x is not a regular expression: "},
      {"exclude-without-value", {"site", "--exclude"}, "--exclude needs a value"},
      {"fail-on-new-without-diff",
       {"--fail-on-new", "site"},
       "--fail-on-new needs --diff OLD.json"},
      {"junit-twice",
       {"--junit", "a.xml", "--junit", "b.xml", "site"},
       "--junit is given more than once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParse p = ParseCommandLine(c.args);
    EXPECT_EQ(p.Request, CliRequest::UsageError);
    EXPECT_EQ(p.Error.rfind(c.error, 0), 0u) << p.Error;
  }
}

TEST(CliOptions, ExcludesMayBeGivenAgainAndAreKeptInOrder) {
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
  EXPECT_TRUE(p.Options.Junit);
  EXPECT_EQ(p.Options.JunitFile, "report.xml");
}

TEST(CliOptions, BaseDirOfAnyLengthIsTakenWhole) {
  for (const std::size_t length : {254, 255, 256, 300, 4000}) {
    const std::string dir(length, 'd');
    const CliParse p = ParseCommandLine({dir});
    EXPECT_EQ(p.Request, CliRequest::Run) << length;
    EXPECT_EQ(p.Options.BaseDir, dir) << length;
  }
}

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
  EXPECT_EQ(ParseCommandLine({"site", "--version", "--bogus"}).Request, CliRequest::Version);
  EXPECT_EQ(ParseCommandLine({"--bogus", "--version"}).Request, CliRequest::UsageError);
  EXPECT_EQ(ParseCommandLine({"--version", "--help"}).Request, CliRequest::Version);
  EXPECT_EQ(ParseCommandLine({"--host", "--version", "site"}).Options.Host, "--version");
  EXPECT_EQ(ParseCommandLine({"--", "--version"}).Options.BaseDir, "--version");
}

TEST(CliOptions, BaseUrlGivesSchemeHostAndPublishedDirectory) {
  const CliParse p = ParseCommandLine({"--html5", "--base-url=HTTPS://Docs.Test/3", "site"});
  ASSERT_EQ(p.Request, CliRequest::Run) << p.Error;
  EXPECT_EQ(p.Options.Scheme, "https");
  EXPECT_EQ(p.Options.Host, "docs.test");
  EXPECT_EQ(p.Options.PathPrefix, "/3/");
  EXPECT_EQ(ParseCommandLine({"site"}).Options.PathPrefix, "/");
}

TEST(CliOptions, BaseUrlUsageErrors) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"without-html5", {"--base-url", "https://d.test/3/", "site"}, "--base-url needs --html5"},
      {"with-host",
       {"--html5", "--host", "d.test", "--base-url", "https://d.test/", "site"},
       "--base-url and --host or --scheme exclude each other"},
      {"with-scheme",
       {"--html5", "--scheme=https", "--base-url", "https://d.test/", "site"},
       "--base-url and --host or --scheme exclude each other"},
      {"no-host", {"--html5", "--base-url", "d.test/3/", "site"}, "--base-url d.test/3/ is not"},
      {"file-url", {"--html5", "--base-url", "file:///srv/", "site"}, "--base-url file:///srv/"},
      {"unclosed-ipv6-bracket",
       {"--html5", "--base-url", "http://[::1", "site"},
       "--base-url http://[::1 is not an absolute URL with a host"},
      {"port-above-65535",
       {"--html5", "--base-url", "http://d.test:99999/", "site"},
       "--base-url http://d.test:99999/ is not an absolute URL with a host"},
      {"twice",
       {"--html5", "--base-url", "https://a/", "--base-url=https://b/", "site"},
       "--base-url is given more than once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParse p = ParseCommandLine(c.args);
    EXPECT_EQ(p.Request, CliRequest::UsageError);
    EXPECT_EQ(p.Error.rfind(c.error, 0), 0u) << p.Error;
  }
}

TEST(CliOptions, TheOffsiteCheckAndItsOptions) {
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
  EXPECT_EQ(o.Offsite.Timeout, 0.5);
  EXPECT_EQ(o.Offsite.Retries, 0);
  EXPECT_EQ(o.Offsite.Accept, (std::vector<std::pair<int, int>>{{200, 299}, {403, 403}}));
  EXPECT_EQ(o.OffsiteExclude, (std::vector<std::string>{"^https://private", "\\.invalid/"}));
  EXPECT_TRUE(o.OffsiteInsecure);
  EXPECT_EQ(o.OffsiteCache, "c.json");
  EXPECT_EQ(o.Offsite.CacheAge, 12 * 3600.0);
  EXPECT_TRUE(o.FailOnOffsite);
  const CliOptions defaults = ParseCommandLine({"--check-offsite", "site"}).Options;
  EXPECT_EQ(defaults.Offsite.Connections, 64);
  EXPECT_EQ(defaults.Offsite.PerHost, 4);
  EXPECT_EQ(defaults.Offsite.Timeout, 20.0);
  EXPECT_EQ(defaults.Offsite.Retries, 2);
  EXPECT_EQ(defaults.Offsite.CacheAge, 86400.0);
  EXPECT_FALSE(ParseCommandLine({"site"}).Options.CheckOffsite);
}

TEST(CliOptions, OffsiteUsageErrors) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"option-without-check",
       {"--offsite-per-host", "2", "site"},
       "--offsite-per-host needs --check-offsite"},
      {"fail-without-check",
       {"--fail-on-offsite", "site"},
       "--fail-on-offsite needs --check-offsite"},
      {"exclude-without-check",
       {"--offsite-exclude", "x", "site"},
       "--offsite-exclude needs --check-offsite"},
      {"insecure-without-check",
       {"--offsite-insecure", "site"},
       "--offsite-insecure needs --check-offsite"},
      {"zero-connections",
       {"--check-offsite", "--offsite-connections", "0", "site"},
       "--offsite-connections 0 is not a whole number above 0"},
      {"negative-retries",
       {"--check-offsite", "--offsite-retries", "-1", "site"},
       "--offsite-retries -1 is not a whole number"},
      {"word-timeout",
       {"--check-offsite", "--offsite-timeout", "soon", "site"},
       "--offsite-timeout soon is not a number of seconds above 0"},
      {"zero-timeout",
       {"--check-offsite", "--offsite-timeout", "0", "site"},
       "--offsite-timeout 0 is not"},
      {"bad-accept",
       {"--check-offsite", "--offsite-accept", "2xx", "site"},
       "--offsite-accept 2xx is not a list"},
      {"bad-regex",
       {"--check-offsite", "--offsite-exclude", "(", "site"},
       "--offsite-exclude ( is not a regular expression"},
      {"age-without-cache",
       {"--check-offsite", "--offsite-cache-age", "1d", "site"},
       "--offsite-cache-age needs --offsite-cache"},
      {"bad-age",
       {"--check-offsite", "--offsite-cache", "c", "--offsite-cache-age", "1w", "site"},
       "--offsite-cache-age 1w is not a duration"},
      {"check-twice",
       {"--check-offsite", "--check-offsite", "site"},
       "--check-offsite is given more than once"},
      {"timeout-twice",
       {"--check-offsite", "--offsite-timeout", "1", "--offsite-timeout=2", "site"},
       "--offsite-timeout is given more than once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParse p = ParseCommandLine(c.args);
    EXPECT_EQ(p.Request, CliRequest::UsageError);
    EXPECT_EQ(p.Error.rfind(c.error, 0), 0u) << p.Error;
  }
}

}  // namespace
}  // namespace veltrane
