#include "cli/cli_options.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cli/file_below_base.h"
#include "crawl/index_file_names.h"
#include "crawl/link_exclusion.h"
#include "html5/base_url.h"
#include "html5/html5_index_files.h"
#include "html5/web_url.h"
#include "net/http_url.h"

namespace veltrane {
namespace {

struct ValueOption {
  std::string_view name;
  std::string CliOptions::*field;
};

const ValueOption kValueOptions[] = {
    {"--home", &CliOptions::Home},
    {"--host", &CliOptions::Host},
    {"--scheme", &CliOptions::Scheme},
    {"-o", &CliOptions::OutputFile},
    {"--format", &CliOptions::FormatName},
    {"--diff", &CliOptions::DiffFile},
    {"--base-url", &CliOptions::BaseUrl},
    {"--index-files", &CliOptions::IndexFiles},
    {"--junit", &CliOptions::JunitFile},
    {"--offsite-connections", &CliOptions::OffsiteConnections},
    {"--offsite-per-host", &CliOptions::OffsitePerHost},
    {"--offsite-timeout", &CliOptions::OffsiteTimeout},
    {"--offsite-retries", &CliOptions::OffsiteRetries},
    {"--offsite-accept", &CliOptions::OffsiteAccept},
    {"--offsite-ca-file", &CliOptions::OffsiteCaFile},
    {"--offsite-user-agent", &CliOptions::OffsiteUserAgent},
    {"--offsite-cache", &CliOptions::OffsiteCache},
    {"--offsite-cache-age", &CliOptions::OffsiteCacheAge},
};

// An option that may be given again and again, each value kept in order.
struct ListOption {
  std::string_view name;
  std::vector<std::string> CliOptions::*field;
};

const ListOption kListOptions[] = {
    {"--exclude", &CliOptions::Excludes},
    {"--exclude-file", &CliOptions::ExcludeFiles},
    {"--offsite-exclude", &CliOptions::OffsiteExclude},
};

struct FlagOption {
  std::string_view name;
  bool CliOptions::*field;
};

const FlagOption kFlagOptions[] = {
    {"--no-map", &CliOptions::NoMap},
    {"--quiet", &CliOptions::Quiet},
    {"--missing", &CliOptions::Missing},
    {"--orphans", &CliOptions::Orphans},
    {"--fail-on-missing", &CliOptions::FailOnMissing},
    {"--html5", &CliOptions::Html5},
    {"--check-anchors", &CliOptions::CheckAnchors},
    {"--fail-on-new", &CliOptions::FailOnNew},
    {"--case-sensitive", &CliOptions::CaseSensitive},
    {"--problems", &CliOptions::Problems},
    {"--check-offsite", &CliOptions::CheckOffsite},
    {"--offsite-insecure", &CliOptions::OffsiteInsecure},
    {"--fail-on-offsite", &CliOptions::FailOnOffsite},
};

// The options that only mean something with --check-offsite.
bool IsOffsiteOption(std::string_view name) {
  return name.substr(0, 10) == "--offsite-" || name == "--fail-on-offsite";
}

// A whole number of at least `least`, not absurdly large.
std::optional<int> CountOf(std::string_view text, int least) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < least) return std::nullopt;
  return n;
}

// A decimal number above 0 ("20", "0.5"): digits with at most one dot among them.
std::optional<double> DecimalOf(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  bool dot = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const double number = std::stod(std::string(text));
  if (number <= 0) return std::nullopt;
  return number;
}

// A number of seconds above 0, at most a day.
std::optional<double> SecondsOf(std::string_view text) {
  const std::optional<double> seconds = DecimalOf(text);
  if (!seconds || *seconds > 86400) return std::nullopt;
  return seconds;
}

// A number followed by s, m, h or d, seconds without one: "1d", "12h", "90".
std::optional<double> DurationOf(std::string_view text) {
  double unit = 1;
  if (!text.empty()) {
    const char last = text.back();
    unit = last == 'm' ? 60 : last == 'h' ? 3600 : last == 'd' ? 86400 : 1;
    if (last == 's' || last == 'm' || last == 'h' || last == 'd') text.remove_suffix(1);
  }
  const std::optional<double> number = DecimalOf(text);
  if (!number) return std::nullopt;
  return *number * unit;
}

struct FormatName {
  std::string_view name;
  MapFormat format;
};

const FormatName kFormats[] = {
    {"text", MapFormat::Text},
    {"json", MapFormat::Json},
    {"csv", MapFormat::Csv},
    {"dot", MapFormat::Dot},
};

bool IsHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

bool IsVersion(std::string_view arg) { return arg == "--version"; }

class Parser {
 public:
  Parser(int argc, const char* const* argv) : args_(argv + 1, argv + (argc > 0 ? argc : 1)) {}

  CliParse Run() {
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (!only_operands_ && IsHelp(args_[i])) return {CliRequest::Help, {}, {}};
      if (!only_operands_ && IsVersion(args_[i])) return {CliRequest::Version, {}, {}};
      if (!Take(i)) return Failure();
    }
    if (!Check()) return Failure();
    return {CliRequest::Run, options_, {}};
  }

 private:
  CliParse Failure() const { return {CliRequest::UsageError, {}, error_}; }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Takes the argument at `i` (and its value, moving `i` past it).
  bool Take(std::size_t& i) {
    const std::string_view arg = args_[i];
    if (only_operands_ || arg.size() < 2 || arg[0] != '-') return TakeBaseDir(arg);
    if (arg == "--") {
      only_operands_ = true;
      return true;
    }
    for (const FlagOption& option : kFlagOptions) {
      if (arg == option.name) return TakeFlag(arg, options_.*option.field);
    }
    for (const ValueOption& option : kValueOptions) {
      std::string_view value;
      const Found given = ValueOf(option.name, i, value);
      if (given == Found::Not) continue;
      return given == Found::WithValue && TakeValue(option, value);
    }
    for (const ListOption& option : kListOptions) {
      std::string_view value;
      const Found given = ValueOf(option.name, i, value);
      if (given == Found::Not) continue;
      if (given == Found::WithoutValue) return false;
      (options_.*option.field).emplace_back(value);
      return true;
    }
    return Fail("unknown option " + std::string(arg));
  }

  enum class Found { Not, WithValue, WithoutValue };

  // Whether the argument at `i` is the option `name`, as "NAME VALUE" (`i` then
  // moves onto the value) or as "--NAME=VALUE", which sets `value`; given without
  // a value, the failure is set.
  Found ValueOf(std::string_view name, std::size_t& i, std::string_view& value) {
    const std::string_view arg = args_[i];
    if (arg == name) {
      if (i + 1 >= args_.size()) {
        Fail(std::string(arg) + " needs a value");
        return Found::WithoutValue;
      }
      value = args_[++i];
      return Found::WithValue;
    }
    if (name.size() > 2 && arg.size() > name.size() && arg.substr(0, name.size()) == name &&
        arg[name.size()] == '=') {
      value = arg.substr(name.size() + 1);
      return Found::WithValue;
    }
    return Found::Not;
  }

  bool TakeFlag(std::string_view name, bool& flag) {
    if (flag) return Fail(std::string(name) + " is given more than once");
    flag = true;
    if (IsOffsiteOption(name)) seen_.push_back(name);
    return true;
  }

  // The options of the offsite check need --check-offsite, and their values must say
  // what they are for.
  bool TakeOffsiteOptions() {
    for (const std::string_view name : seen_) {
      if (IsOffsiteOption(name) && !options_.CheckOffsite) {
        return Fail(std::string(name) + " needs --check-offsite");
      }
    }
    if (!options_.OffsiteExclude.empty() && !options_.CheckOffsite) {
      return Fail("--offsite-exclude needs --check-offsite");
    }
    for (const std::string& pattern : options_.OffsiteExclude) {
      const std::string error = LinkExclusion::PatternError(pattern);
      if (!error.empty()) {
        return Fail("--offsite-exclude " + pattern + " is not a regular expression: " + error);
      }
    }
    OffsiteCheckSettings& settings = options_.Offsite;
    settings.Exclude = options_.OffsiteExclude;
    settings.CaFile = options_.OffsiteCaFile;
    settings.Insecure = options_.OffsiteInsecure;
    settings.UserAgent = options_.OffsiteUserAgent;
    if (Given("--offsite-connections") &&
        !TakeCount("--offsite-connections", options_.OffsiteConnections, 1, settings.Connections)) {
      return false;
    }
    if (Given("--offsite-per-host") &&
        !TakeCount("--offsite-per-host", options_.OffsitePerHost, 1, settings.PerHost)) {
      return false;
    }
    if (Given("--offsite-retries") &&
        !TakeCount("--offsite-retries", options_.OffsiteRetries, 0, settings.Retries)) {
      return false;
    }
    if (Given("--offsite-timeout")) {
      const std::optional<double> seconds = SecondsOf(options_.OffsiteTimeout);
      if (!seconds) {
        return Fail("--offsite-timeout " + options_.OffsiteTimeout +
                    " is not a number of seconds above 0");
      }
      settings.Timeout = *seconds;
    }
    if (Given("--offsite-accept")) {
      const auto accepted = ParseStatusList(options_.OffsiteAccept);
      if (!accepted) {
        return Fail("--offsite-accept " + options_.OffsiteAccept +
                    " is not a list of status codes and ranges, such as 200-299,304");
      }
      settings.Accept = *accepted;
    }
    if (Given("--offsite-cache-age")) {
      if (!Given("--offsite-cache")) return Fail("--offsite-cache-age needs --offsite-cache");
      const std::optional<double> age = DurationOf(options_.OffsiteCacheAge);
      if (!age) {
        return Fail("--offsite-cache-age " + options_.OffsiteCacheAge +
                    " is not a duration, such as 90s, 30m, 12h or 1d");
      }
      settings.CacheAge = *age;
    }
    return true;
  }

  bool TakeCount(std::string_view name, const std::string& text, int least, int& count) {
    const std::optional<int> n = CountOf(text, least);
    if (!n) {
      return Fail(std::string(name) + " " + text + " is not a whole number" +
                  (least > 0 ? " above 0" : ""));
    }
    count = *n;
    return true;
  }

  bool TakeValue(const ValueOption& option, std::string_view value) {
    if (std::find(seen_.begin(), seen_.end(), option.name) != seen_.end()) {
      return Fail(std::string(option.name) + " is given more than once");
    }
    seen_.push_back(option.name);
    options_.*option.field = std::string(value);
    if (option.name == "-o") options_.WriteFile = true;
    if (option.name == "--diff") options_.Diff = true;
    if (option.name == "--home") options_.HomeGiven = true;
    if (option.name == "--index-files") options_.IndexFilesGiven = true;
    if (option.name == "--junit") options_.Junit = true;
    return true;
  }

  bool TakeBaseDir(std::string_view arg) {
    if (has_base_dir_) return Fail("more than one BASE_DIR: " + std::string(arg));
    has_base_dir_ = true;
    options_.BaseDir = std::string(arg);
    return true;
  }

  bool TakeFormat() {
    for (const FormatName& format : kFormats) {
      if (options_.FormatName == format.name) {
        options_.Format = format.format;
        return true;
      }
    }
    return Fail("unknown format " + options_.FormatName + " (text, json, csv or dot)");
  }

  bool Given(std::string_view name) const {
    return std::find(seen_.begin(), seen_.end(), name) != seen_.end();
  }

  // --base-url gives the scheme, host and published directory at once.
  bool TakeBaseUrl() {
    if (!Given("--base-url")) return true;
    if (!options_.Html5) return Fail("--base-url needs --html5");
    if (Given("--host") || Given("--scheme")) {
      return Fail("--base-url and --host or --scheme exclude each other");
    }
    const std::optional<BaseUrl> base = ParseBaseUrl(options_.BaseUrl);
    if (!base) {
      return Fail("--base-url " + options_.BaseUrl +
                  " is not an absolute URL with a host, such as https://docs.python.org/3/, nor "
                  "a file: URL of this machine");
    }
    if (base->Scheme == "file" && !NamesBaseDir(base->PathPrefix)) {
      return Fail("--base-url " + options_.BaseUrl +
                  " names another directory than BASE_DIR: a file: URL names BASE_DIR itself");
    }
    options_.Scheme = base->Scheme;
    options_.Host = base->Host;
    options_.PathPrefix = base->PathPrefix;
    return true;
  }

  // True when the directory of a file: URL's path is BASE_DIR, symbolic links
  // resolved in both.
  bool NamesBaseDir(const std::string& url_path) const {
    if (!has_base_dir_) return true;  // BASE_DIR is missing is said instead
    const std::optional<std::string> dir = ResolvedDirectory(PercentDecoded(url_path));
    const std::optional<std::string> base = ResolvedDirectory(options_.BaseDir);
    return dir && base && *dir == *base;
  }

  // Each index file is a plain file name, as it names an entry of the directory.
  bool TakeIndexFiles() {
    if (!options_.IndexFilesGiven) return true;
    std::vector<std::string> names;
    std::string problem;
    if (ParseIndexFileList(options_.IndexFiles, names, problem)) return true;
    return Fail("--index-files " + problem);
  }

  bool Check() {
    if (options_.WriteFile && options_.NoMap) return Fail("-o and --no-map exclude each other");
    if (!TakeFormat()) return false;
    if (options_.Format != MapFormat::Text && options_.NoMap) {
      return Fail("--format " + options_.FormatName + " and --no-map exclude each other");
    }
    if (options_.CheckAnchors && !options_.Html5) {
      return Fail("--check-anchors needs --html5, which reads the names in pages");
    }
    if (options_.FailOnNew && !options_.Diff) {
      return Fail("--fail-on-new needs --diff OLD.json, the map it compares with");
    }
    if (!TakeBaseUrl()) return false;
    for (const std::string& pattern : options_.Excludes) {
      const std::string error = LinkExclusion::PatternError(pattern);
      if (!error.empty()) {
        return Fail("--exclude " + pattern + " is not a regular expression: " + error);
      }
    }
    if (!TakeOffsiteOptions()) return false;
    if (!TakeIndexFiles()) return false;
    if (!has_base_dir_) return Fail("BASE_DIR is missing");
    return TakeHome();
  }

  // An absolute --home is taken below BASE_DIR when it lies there.
  bool TakeHome() {
    if (!options_.HomeGiven || options_.Home.empty() || options_.Home[0] != '/') return true;
    const std::optional<std::string> below = FileBelowBase(options_.BaseDir, options_.Home);
    if (!below) {
      return Fail("--home names a file below BASE_DIR, and " + options_.Home + " is not below " +
                  options_.BaseDir);
    }
    options_.Home = *below;
    return true;
  }

  std::vector<std::string_view> args_;
  CliOptions options_;
  std::string error_;
  std::vector<std::string_view> seen_;
  bool only_operands_ = false;
  bool has_base_dir_ = false;
};

}  // namespace

const std::string_view kCliUsage =
    "usage: veltrane-map [--home FILE] [--host HOST] [--scheme SCHEME]\n"
    "                    [-o FILE | --no-map] [--quiet] [--format text|json|csv|dot]\n"
    "                    [--missing] [--orphans] [--fail-on-missing]\n"
    "                    [--diff OLD.json] [--html5 [--base-url URL]]\n"
    "                    [--index-files LIST] [--check-anchors] [--fail-on-new]\n"
    "                    [--case-sensitive] [--exclude REGEX]...\n"
    "                    [--exclude-file FILE]... [--problems] [--junit FILE]\n"
    "                    [--check-offsite [OFFSITE OPTIONS] [--fail-on-offsite]]\n"
    "                    BASE_DIR\n"
    "\n"
    "Maps the links of the site whose files lie in BASE_DIR, from its home page on.\n"
    "\n"
    "  --home FILE      the home page, relative to BASE_DIR or an absolute name\n"
    "                   below it (default index.htm, or index.html where there is\n"
    "                   no index.htm)\n"
    "  --host HOST      the site's own host; links to other hosts are offsite\n"
    "                   (default empty)\n"
    "  --scheme SCHEME  the site's scheme (default http)\n"
    "  -o FILE          write the map to FILE (\"-\": standard output); the map text\n"
    "                   file has code page 437 pieces and CR LF\n"
    "  --no-map         write no map, only the counts line\n"
    "  --quiet          show no progress line\n"
    "  --format FORMAT  text (the map text, default), json, csv or dot (Graphviz)\n"
    "  --missing        list each missing target with the pages that link to it,\n"
    "                   and the links found only by ignoring letter case\n"
    "  --orphans        list the files below BASE_DIR that no link reaches\n"
    "  --fail-on-missing  exit 4 when a link is missing\n"
    "  --diff OLD.json  name the links missing now but not in OLD.json, and those\n"
    "                   fixed since\n"
    "  --fail-on-new    with --diff, exit 4 when a link is missing that was not so\n"
    "                   in OLD.json\n"
    "  --case-sensitive  a link whose file is found only by ignoring letter case is\n"
    "                   missing, as on a case-sensitive web server\n"
    "  --exclude REGEX  record the links whose target REGEX (ECMAScript regular\n"
    "                   expression) matches as excluded: never opened, never\n"
    "                   missing; may be given again\n"
    "  --exclude-file FILE  exclude with each line of FILE (# comments, blank lines)\n"
    "  --problems       print each problem as PAGE:LINE: missing link TARGET\n"
    "  --junit FILE     write a JUnit XML report to FILE: a test case a page, a\n"
    "                   failure a problem\n"
    "  --html5          find links with an HTML5 parser, not the classic scanner\n"
    "  --base-url URL   with --html5: the site's scheme, host and the directory it\n"
    "                   is published under (https://docs.python.org/3/); or\n"
    "                   file:///BASE_DIR/, the site read from disk as a browser does\n"
    "  --index-files LIST  the file names that stand for a directory a link names,\n"
    "                   tried in this order (default index.html,index.htm with\n"
    "                   --html5, else none)\n"
    "  --check-anchors  with --html5, check that each link's #fragment names an id\n"
    "                   or an <a name> of its page\n"
    "  --check-offsite  after the crawl, ask each http and https offsite address\n"
    "                   whether it still works (GET, redirects followed) and report\n"
    "                   what it is\n"
    "  --offsite-connections N  requests at once, all hosts together (default 64)\n"
    "  --offsite-per-host N  requests at once to one host name (default 4)\n"
    "  --offsite-timeout SECONDS  the time a request has (default 20; 10 to\n"
    "                   connect)\n"
    "  --offsite-retries N  retries after a timeout, a reset, 5xx, 408 or 429\n"
    "                   (default 2)\n"
    "  --offsite-accept LIST  the statuses that are ok, codes and ranges\n"
    "                   (default 200-299)\n"
    "  --offsite-exclude REGEX  do not ask the addresses it matches (may be\n"
    "                   repeated)\n"
    "  --offsite-ca-file FILE  trust the certificates in FILE instead of the\n"
    "                   system's\n"
    "  --offsite-insecure  check no certificate or host name of a TLS connection\n"
    "  --offsite-user-agent TEXT  the User-Agent sent (default\n"
    "                   veltrane-map/VERSION)\n"
    "  --offsite-cache FILE  keep ok and redirected answers in FILE and reuse them\n"
    "  --offsite-cache-age DURATION  how long an answer is reused: 90s, 30m, 12h,\n"
    "                   1d (default 1d)\n"
    "  --fail-on-offsite  exit 6 when an offsite address is broken\n"
    "  -h, --help       show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Without -o the map goes to standard output, the map text with Unicode box\n"
    "characters. Lists go to standard error, or into the document with --format\n"
    "json. Exit codes: 0 mapped, 1 the home page is missing or has no links,\n"
    "2 usage error, 3 the map or a list could not be written, 4 a link is missing\n"
    "(with --fail-on-missing), 5 out of memory, 6 an offsite address is broken\n"
    "(with --fail-on-offsite), 130 interrupted (Ctrl+C), 143 stopped by SIGTERM.\n";

const std::string_view kCliTryHelp = "Try 'veltrane-map --help' for more information.\n";

CliParse ParseCliOptions(int argc, const char* const* argv) { return Parser(argc, argv).Run(); }

std::vector<std::string> IndexFilesOf(const CliOptions& options) {
  if (!options.IndexFilesGiven) {
    if (options.Html5) return Html5IndexFiles();
    return {};
  }
  // The parse refused a list with a name that is not a file name.
  std::vector<std::string> files;
  std::string unused;
  ParseIndexFileList(options.IndexFiles, files, unused);
  return files;
}

}  // namespace veltrane
