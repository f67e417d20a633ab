/*
 * Turns the command line of veltrane-map into a CliParse and builds the usage text, both from one
 * table of options whose rows say which field of CliOptions they fill. Parser goes through the
 * arguments once, storing flags and the text of values as given, and then Check applies the rules
 * between options and converts the texts to numbers, lists and settings. The checks come last
 * because they depend on combinations, which may be given in any order. The first failure ends the
 * parse with one message and no options. An accepted CliOptions can then go to CrawlRequestOf,
 * which copies out the part the crawl needs.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cli/file_below_base.h"
#include "crawl/index_file_names.h"
#include "crawl/link_exclusion.h"
#include "html5/base_url.h"
#include "html5/parse_ahead_workers.h"
#include "model/ascii.h"
#include "net/http_url.h"
#include "report/map_formats.h"

namespace veltrane {
namespace {

// The setters are pointers to members, so one table can serve every CliOptions object. What says
// which pointer is set, and TakeFlag and TakeValue go through that pointer without testing it, so
// tag and pointer must agree.
constexpr CliOptionSetter Flag(bool CliOptions::*field) {
  CliOptionSetter sets;
  sets.What = CliOptionSetter::Kind::Flag;
  sets.FlagField = field;
  return sets;
}

constexpr CliOptionSetter Text(std::string CliOptions::*field) {
  CliOptionSetter sets;
  sets.What = CliOptionSetter::Kind::Text;
  sets.TextField = field;
  return sets;
}

// Fills an optional, so that later code can tell an option left out from one given an empty value,
// which a Text field cannot show.
constexpr CliOptionSetter Given(std::optional<std::string> CliOptions::*field) {
  CliOptionSetter sets;
  sets.What = CliOptionSetter::Kind::Given;
  sets.GivenField = field;
  return sets;
}

constexpr CliOptionSetter List(std::vector<std::string> CliOptions::*field) {
  CliOptionSetter sets;
  sets.What = CliOptionSetter::Kind::List;
  sets.ListField = field;
  return sets;
}

// For options that ask for something instead of filling a field: no member pointer is set, so such
// a row must not reach TakeFlag or TakeValue.
constexpr CliOptionSetter Asks(CliOptionSetter::Kind kind) {
  CliOptionSetter sets;
  sets.What = kind;
  return sets;
}

constexpr CliOptionSetter Help() { return Asks(CliOptionSetter::Kind::Help); }
constexpr CliOptionSetter Version() { return Asks(CliOptionSetter::Kind::Version); }

// The options that only mean something with --check-offsite.
bool IsOffsiteOption(std::string_view name) {
  // The prefix is ten characters long, and substr clips at the end of a shorter name, so short
  // names compare unequal without an error. --check-offsite itself does not match.
  return name.substr(0, 10) == "--offsite-" || name == "--fail-on-offsite";
}

// A whole number of at least `least`, not absurdly large.
std::optional<int> CountOf(std::string_view text, int least) {
  // At most six digits keep n at 999999 or below, so the sum cannot overflow an int. Length is
  // judged before value: "0000004" is refused although it is 4.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    // A sign is refused here too, so "-1" and "+5" are not counts.
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < least) return std::nullopt;
  return n;
}

// A decimal number above 0 ("20", "0.5"): digits with at most one dot among them.
std::optional<double> DecimalOf(std::string_view text) {
  // Twelve characters without an exponent stay far inside the range of a double, so stod cannot
  // throw for a number too large.
  if (text.empty() || text.size() > 12) return std::nullopt;
  bool dot = false;
  bool digit = false;
  for (const char c : text) {
    // A second dot falls through to the refusal: "1.5" passes, "1.2.3" does not.
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone "." gets this far without a digit, and stod would throw on it. ".5" and "5." both pass.
  if (!digit) return std::nullopt;
  const double number = std::stod(std::string(text));
  if (number <= 0) return std::nullopt;
  return number;
}

// A number of seconds above 0, at most a day.
std::optional<double> SecondsOf(std::string_view text) {
  const std::optional<double> seconds = DecimalOf(text);
  // The limit itself is allowed: 86400 passes and 86401 does not.
  if (!seconds || *seconds > 86400) return std::nullopt;
  return seconds;
}

// A number followed by s, m, h or d, seconds without one: "1d", "12h", "90".
std::optional<double> DurationOf(std::string_view text) {
  double unit = 1;
  // back() on an empty text is undefined, so an empty text goes straight to DecimalOf, which
  // refuses it.
  if (!text.empty()) {
    const char last = text.back();
    // "1.5h" gives the unit 3600 and leaves "1.5", so the result is 5400. "90" keeps its last
    // digit and the unit 1. A bare "h" leaves an empty text, which DecimalOf refuses.
    unit = last == 'm' ? 60 : last == 'h' ? 3600 : last == 'd' ? 86400 : 1;
    if (last == 's' || last == 'm' || last == 'h' || last == 'd') text.remove_suffix(1);
  }
  const std::optional<double> number = DecimalOf(text);
  if (!number) return std::nullopt;
  return *number * unit;
}

// The names --format takes, in the order of the table: "text, json, csv or dot".
std::string FormatNamesText() {
  std::vector<std::string_view> names;
  for (const MapFormatEntry& format : kMapFormats) {
    // A format with an empty name cannot be chosen on the command line; TakeFormat passes over it
    // in the same way.
    if (!format.CommandLineName.empty()) names.push_back(format.CommandLineName);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // With four names, the second and third are preceded by ", " and the last by " or ".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// The option a name or short name names; null for none.
const CliOptionSpec* OptionNamed(std::string_view name) {
  for (const CliOptionSpec& option : CliOptionTable()) {
    // Without the test for an empty short name, an empty argument would match the first option
    // that has none.
    if (name == option.Name || (!option.ShortName.empty() && name == option.ShortName)) {
      return &option;
    }
  }
  return nullptr;
}

// Compares whole arguments, so "--help=x" is no request for help and ends as an unknown option in
// Take.
bool Asks(std::string_view arg, CliOptionSetter::Kind kind) {
  const CliOptionSpec* option = OptionNamed(arg);
  return option != nullptr && option->Sets.What == kind;
}

bool IsHelp(std::string_view arg) { return Asks(arg, CliOptionSetter::Kind::Help); }

bool IsVersion(std::string_view arg) { return Asks(arg, CliOptionSetter::Kind::Version); }

// Holds the state of a single parse, which is not reset, so each command line needs a Parser of
// its own.
class Parser {
 public:
  // Skips the program's name. With an argc of 0 both ends are argv + 1, which gives an empty list.
  Parser(int argc, const char* const* argv) : args_(argv + 1, argv + (argc > 0 ? argc : 1)) {}

  CliParse Run() {
    // Arguments count from left to right: "--help --bogus" shows the help, while "--bogus --help"
    // is a usage error. In "--host --help" the second word is the value of --host, as Take moves i
    // past it before this loop sees it.
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (!only_operands_ && IsHelp(args_[i])) return {CliRequest::Help, {}, {}};
      if (!only_operands_ && IsVersion(args_[i])) return {CliRequest::Version, {}, {}};
      if (!Take(i)) return Failure();
    }
    if (!Check()) return Failure();
    return {CliRequest::Run, options_, {}};
  }

 private:
  // The options gathered so far are dropped, so a half-filled CliOptions does not leave the
  // parser.
  CliParse Failure() const { return {CliRequest::UsageError, {}, error_}; }

  // Returns false whatever the message, so that a check can set the error and stop in one
  // statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Takes the argument at `i` (and its value, moving `i` past it).
  bool Take(std::size_t& i) {
    const std::string_view arg = args_[i];
    // An empty argument and a lone "-" count as BASE_DIR. After "--" everything does, which is how
    // a directory whose name starts with "-" can be given.
    if (only_operands_ || arg.size() < 2 || arg[0] != '-') return TakeBaseDir(arg);
    if (arg == "--") {
      only_operands_ = true;
      return true;
    }
    for (const CliOptionSpec& option : CliOptionTable()) {
      const CliOptionSetter::Kind kind = option.Sets.What;
      // Run has answered these before calling Take; without the skip they would be taken for
      // flags, since they have no value name.
      if (kind == CliOptionSetter::Kind::Help || kind == CliOptionSetter::Kind::Version) continue;
      if (option.ValueName.empty()) {
        // A flag matches only as a whole word, so "--quiet=1" ends as an unknown option.
        if (arg == option.Name) return TakeFlag(option);
        continue;
      }
      std::string_view value;
      const Found given = ValueOf(option.Name, i, value);
      if (given == Found::Not) continue;
      // For WithoutValue the message is already set by ValueOf, so the search stops here instead
      // of going on to replace it with "unknown option".
      return given == Found::WithValue && TakeValue(option, value);
    }
    return Fail("unknown option " + std::string(arg));
  }

  // WithoutValue is kept apart from Not because the option was recognised: it must end the parse,
  // not let the search go on.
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
      // The next argument is the value whatever it looks like: "--host --quiet" makes the host
      // "--quiet".
      value = args_[++i];
      return Found::WithValue;
    }
    // The length test keeps "-o=FILE" from being read as -o. The "=" must follow the name at once,
    // so "--offsite-cache-age=1d" is not taken for --offsite-cache. "--host=" is accepted with an
    // empty value.
    if (name.size() > 2 && arg.size() > name.size() && arg.substr(0, name.size()) == name &&
        arg[name.size()] == '=') {
      value = arg.substr(name.size() + 1);
      return Found::WithValue;
    }
    return Found::Not;
  }

  bool TakeFlag(const CliOptionSpec& option) {
    // The flag's own field serves as the record that it was given, so a second use is found
    // without looking in seen_.
    bool& flag = options_.*option.Sets.FlagField;
    if (flag) return Fail(std::string(option.Name) + " is given more than once");
    flag = true;
    // Other flags are not recorded in seen_. These are, so that TakeOffsiteOptions can name the
    // one that lacks --check-offsite.
    if (IsOffsiteOption(option.Name)) seen_.push_back(option.Name);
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
    // List options are not entered in seen_, so the loop above cannot find this one and it needs
    // its own test.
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
    // Numbers are converted only when given, so that an option left out keeps the value settings
    // started with. Connections and requests per host must be at least 1, while 0 retries is a
    // valid choice.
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
      // An age alone would have no stored answers to apply to. The reverse is allowed:
      // --offsite-cache without an age keeps the default in settings.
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

  // Changes count only on success. The message names the lower limit only when least is above 0.
  bool TakeCount(std::string_view name, const std::string& text, int least, int& count) {
    const std::optional<int> n = CountOf(text, least);
    if (!n) {
      return Fail(std::string(name) + " " + text + " is not a whole number" +
                  (least > 0 ? " above 0" : ""));
    }
    count = *n;
    return true;
  }

  // A list takes each value; any other value option is given once.
  bool TakeValue(const CliOptionSpec& option, std::string_view value) {
    const CliOptionSetter& sets = option.Sets;
    if (sets.What == CliOptionSetter::Kind::List) {
      (options_.*sets.ListField).emplace_back(value);
      return true;
    }
    // Must come before the push_back below, or every option would look like a repeat of itself.
    if (Given(option.Name)) return Fail(std::string(option.Name) + " is given more than once");
    seen_.push_back(option.Name);
    if (sets.What == CliOptionSetter::Kind::Given) {
      options_.*sets.GivenField = std::string(value);
    } else {
      options_.*sets.TextField = std::string(value);
    }
    return true;
  }

  bool TakeBaseDir(std::string_view arg) {
    // A separate flag records the operand, because an empty argument is also accepted as BASE_DIR
    // and BaseDir alone would not show it.
    if (has_base_dir_) return Fail("more than one BASE_DIR: " + std::string(arg));
    has_base_dir_ = true;
    options_.BaseDir = std::string(arg);
    return true;
  }

  // Runs even when --format is not given, so the value FormatName starts with must be a command
  // line name in kMapFormats.
  bool TakeFormat() {
    for (const MapFormatEntry& format : kMapFormats) {
      if (!format.CommandLineName.empty() && options_.FormatName == format.CommandLineName) {
        options_.Format = format.Format;
        return true;
      }
    }
    return Fail("unknown format " + options_.FormatName + " (" + FormatNamesText() + ")");
  }

  // Knows only what is entered in seen_: value options other than lists, and the offsite flags.
  // For the rest, such as --html5 or --exclude, it returns false even when they were given, so
  // test their fields instead.
  bool Given(std::string_view name) const {
    return std::find(seen_.begin(), seen_.end(), name) != seen_.end();
  }

  // --base-url gives the scheme, host and published directory at once.
  bool TakeBaseUrl() {
    if (!Given("--base-url")) return true;
    if (!options_.Html5) return Fail("--base-url needs --html5");
    // The URL overwrites Scheme and Host below, so values given separately would be lost without a
    // word.
    if (Given("--host") || Given("--scheme")) {
      return Fail("--base-url and --host or --scheme exclude each other");
    }
    const std::optional<BaseUrl> base = ParseBaseUrl(options_.BaseUrl);
    if (!base) {
      return Fail("--base-url " + options_.BaseUrl +
                  " is not an absolute URL with a host, such as https://docs.python.org/3/, nor "
                  "a file: URL of this machine");
    }
    // A file: URL with another directory would describe a different site from the one whose files
    // are read.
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
    // Only the URL's side is percent-decoded, since BASE_DIR is a plain path: "my%20site" in the
    // URL stands for the directory "my site". A directory that cannot be resolved on either side
    // makes the answer false.
    const std::optional<std::string> dir = ResolvedDirectory(PercentDecoded(url_path));
    const std::optional<std::string> base = ResolvedDirectory(options_.BaseDir);
    return dir && base && *dir == *base;
  }

  // Each index file is a plain file name, as it names an entry of the directory.
  bool TakeIndexFiles() {
    if (!options_.IndexFiles) return true;
    std::vector<std::string> names;
    std::string problem;
    // The names are parsed here only to refuse a bad list before the crawl; CrawlRequestOf parses
    // the accepted text again to get them.
    if (ParseIndexFileList(*options_.IndexFiles, names, problem)) return true;
    return Fail("--index-files " + problem);
  }

  // The order decides which message appears when several rules are broken. TakeFormat must come
  // before the tests of Format, and the test for BASE_DIR before TakeHome, which compares --home
  // with it.
  bool Check() {
    if (options_.OutputFile && options_.NoMap) return Fail("-o and --no-map exclude each other");
    if (!TakeFormat()) return false;
    if (options_.Format != MapFileFormat::Utf8Text && options_.NoMap) {
      return Fail("--format " + options_.FormatName + " and --no-map exclude each other");
    }
    if (options_.CheckAnchors && !options_.Html5) {
      return Fail("--check-anchors needs --html5, which reads the names in pages");
    }
    if (!TakeParseAhead()) return false;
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

  // When the option is absent, ParseAheadWorkers keeps its starting value. An explicit 0 is
  // accepted and stored.
  bool TakeParseAhead() {
    if (!Given("--parse-ahead")) return true;
    if (!options_.Html5) return Fail("--parse-ahead needs --html5, whose pages it reads ahead");
    int count = 0;
    if (!TakeCount("--parse-ahead", options_.ParseAhead, 0, count)) return false;
    if (count > kMaxParseAheadWorkers) {
      return Fail("--parse-ahead " + options_.ParseAhead + " is more than " +
                  std::to_string(kMaxParseAheadWorkers));
    }
    // TakeCount has refused negative numbers and the test above has capped the count, so the cast
    // keeps the value.
    options_.ParseAheadWorkers = static_cast<unsigned>(count);
    return true;
  }

  // An absolute --home is taken below BASE_DIR when it lies there.
  bool TakeHome() {
    // No home, an empty one and a relative one stay as given. The empty test must come before
    // front(), which is undefined on an empty string.
    if (!options_.Home || options_.Home->empty() || options_.Home->front() != '/') return true;
    const std::optional<std::string> below = FileBelowBase(options_.BaseDir, *options_.Home);
    if (!below) {
      return Fail("--home names a file below BASE_DIR, and " + *options_.Home + " is not below " +
                  options_.BaseDir);
    }
    options_.Home = *below;
    return true;
  }

  // Views into argv, whose strings must stay in place while the parser runs; what goes into
  // options_ is copied.
  std::vector<std::string_view> args_;
  CliOptions options_;
  std::string error_;
  // Option names in the order they were given, so the first offending one is reported. They are
  // views of names in the static option table and do not depend on argv.
  std::vector<std::string_view> seen_;
  bool only_operands_ = false;
  bool has_base_dir_ = false;
};

}  // namespace

// Built once, on the first call, and shared afterwards; the row order is the order of the help.
// Take goes by ValueName, so a row without one needs a Flag setter, and a row with one needs Text,
// Given or List. Only OptionNamed looks at ShortName, and it serves just --help and --version, so
// a short name on another row would be printed but not recognised.
const std::vector<CliOptionSpec>& CliOptionTable() {
  static const std::vector<CliOptionSpec> table = {
      {"--home", "", "FILE",
       "the home page, relative to BASE_DIR or an absolute name\n"
       "below it (default index.htm, or index.html where there is\n"
       "no index.htm)",
       Given(&CliOptions::Home)},
      {"--host", "", "HOST",
       "the site's own host; links to other hosts are offsite\n"
       "(default empty)",
       Text(&CliOptions::Host)},
      {"--scheme", "", "SCHEME", "the site's scheme (default http)", Text(&CliOptions::Scheme)},
      {"-o", "", "FILE",
       "write the map to FILE (\"-\": standard output); the map text\n"
       "file has code page 437 pieces and CR LF",
       Given(&CliOptions::OutputFile)},
      {"--no-map", "", "", "write no map, only the counts line", Flag(&CliOptions::NoMap)},
      {"--quiet", "", "", "show no progress line", Flag(&CliOptions::Quiet)},
      {"--format", "", "FORMAT", "text (the map text, default), json, csv or dot (Graphviz)",
       Text(&CliOptions::FormatName)},
      {"--missing", "", "",
       "list each missing target with the pages that link to it,\n"
       "and the links found only by ignoring letter case",
       Flag(&CliOptions::Missing)},
      {"--orphans", "", "", "list the files below BASE_DIR that no link reaches",
       Flag(&CliOptions::Orphans)},
      {"--fail-on-missing", "", "", "exit 4 when a link is missing",
       Flag(&CliOptions::FailOnMissing)},
      {"--diff", "", "OLD.json",
       "name the links missing now but not in OLD.json, and those\n"
       "fixed since",
       Given(&CliOptions::Diff)},
      {"--fail-on-new", "", "",
       "with --diff, exit 4 when a link is missing that was not so\n"
       "in OLD.json",
       Flag(&CliOptions::FailOnNew)},
      {"--case-sensitive", "", "",
       "a link whose file is found only by ignoring letter case is\n"
       "missing, as on a case-sensitive web server",
       Flag(&CliOptions::CaseSensitive)},
      {"--exclude", "", "REGEX",
       "record the links whose target REGEX (ECMAScript regular\n"
       "expression) matches as excluded: never opened, never\n"
       "missing; may be given again",
       List(&CliOptions::Excludes)},
      {"--exclude-file", "", "FILE", "exclude with each line of FILE (# comments, blank lines)",
       List(&CliOptions::ExcludeFiles)},
      {"--problems", "", "", "print each problem as PAGE:LINE: missing link TARGET",
       Flag(&CliOptions::Problems)},
      {"--junit", "", "FILE",
       "write a JUnit XML report to FILE: a test case a page, a\n"
       "failure a problem",
       Given(&CliOptions::Junit)},
      {"--html5", "", "", "find links with an HTML5 parser, not the classic scanner",
       Flag(&CliOptions::Html5)},
      {"--base-url", "", "URL",
       "with --html5: the site's scheme, host and the directory it\n"
       "is published under (https://docs.python.org/3/); or\n"
       "file:///BASE_DIR/, the site read from disk as a browser does",
       Text(&CliOptions::BaseUrl)},
      {"--index-files", "", "LIST",
       "the file names that stand for a directory a link names,\n"
       "tried in this order (default index.html,index.htm with\n"
       "--html5, else none)",
       Given(&CliOptions::IndexFiles)},
      {"--parse-ahead", "", "N",
       "with --html5, the threads that read pages ahead of the\n"
       "crawl: 0 to 64 (default one less than the processors, 2\n"
       "to 8)",
       Text(&CliOptions::ParseAhead)},
      {"--check-anchors", "", "",
       "with --html5, check that each link's #fragment names an id\n"
       "or an <a name> of its page",
       Flag(&CliOptions::CheckAnchors)},
      {"--check-offsite", "", "",
       "after the crawl, ask each http and https offsite address\n"
       "whether it still works (GET, redirects followed) and report\n"
       "what it is",
       Flag(&CliOptions::CheckOffsite)},
      {"--offsite-connections", "", "N", "requests at once, all hosts together (default 64)",
       Text(&CliOptions::OffsiteConnections)},
      {"--offsite-per-host", "", "N", "requests at once to one host name (default 4)",
       Text(&CliOptions::OffsitePerHost)},
      {"--offsite-timeout", "", "SECONDS",
       "the time a request has (default 20; 10 to\n"
       "connect)",
       Text(&CliOptions::OffsiteTimeout)},
      {"--offsite-retries", "", "N",
       "retries after a timeout, a reset, 5xx, 408 or 429\n"
       "(default 2)",
       Text(&CliOptions::OffsiteRetries)},
      {"--offsite-accept", "", "LIST",
       "the statuses that are ok, codes and ranges\n"
       "(default 200-299)",
       Text(&CliOptions::OffsiteAccept)},
      {"--offsite-exclude", "", "REGEX",
       "do not ask the addresses it matches (may be\n"
       "repeated)",
       List(&CliOptions::OffsiteExclude)},
      {"--offsite-ca-file", "", "FILE",
       "trust the certificates in FILE instead of the\n"
       "system's",
       Text(&CliOptions::OffsiteCaFile)},
      {"--offsite-insecure", "", "", "check no certificate or host name of a TLS connection",
       Flag(&CliOptions::OffsiteInsecure)},
      {"--offsite-user-agent", "", "TEXT",
       "the User-Agent sent (default\n"
       "veltrane-map/VERSION)",
       Text(&CliOptions::OffsiteUserAgent)},
      {"--offsite-cache", "", "FILE", "keep ok and redirected answers in FILE and reuse them",
       Text(&CliOptions::OffsiteCache)},
      {"--offsite-cache-age", "", "DURATION",
       "how long an answer is reused: 90s, 30m, 12h,\n"
       "1d (default 1d)",
       Text(&CliOptions::OffsiteCacheAge)},
      {"--fail-on-offsite", "", "", "exit 6 when an offsite address is broken",
       Flag(&CliOptions::FailOnOffsite)},
      {"--help", "-h", "", "show this text and exit", Help()},
      {"--version", "", "", "show the version and exit", Version()},
  };
  return table;
}

namespace {

// Written by hand, unlike the option list below it, so a new row in the table has to be added here
// as well.
constexpr std::string_view kSynopsis =
    "usage: veltrane-map [--home FILE] [--host HOST] [--scheme SCHEME]\n"
    "                    [-o FILE | --no-map] [--quiet] [--format text|json|csv|dot]\n"
    "                    [--missing] [--orphans] [--fail-on-missing]\n"
    "                    [--diff OLD.json] [--html5 [--base-url URL]]\n"
    "                    [--parse-ahead N] [--index-files LIST] [--check-anchors]\n"
    "                    [--fail-on-new] [--case-sensitive] [--exclude REGEX]...\n"
    "                    [--exclude-file FILE]... [--problems] [--junit FILE]\n"
    "                    [--check-offsite [OFFSITE OPTIONS] [--fail-on-offsite]]\n"
    "                    BASE_DIR\n"
    "\n"
    "Maps the links of the site whose files lie in BASE_DIR, from its home page on.\n"
    "\n";

constexpr std::string_view kAfterOptions =
    "\n"
    "Without -o the map goes to standard output, the map text with Unicode box\n"
    "characters. Lists go to standard error, or into the document with --format\n"
    "json. Exit codes: 0 mapped, 1 the home page is missing or has no links,\n"
    "2 usage error, 3 the map or a list could not be written, 4 a link is missing\n"
    "(with --fail-on-missing), 5 out of memory, 6 an offsite address is broken\n"
    "(with --fail-on-offsite), 130 interrupted (Ctrl+C), 143 stopped by SIGTERM.\n";

// The column an option's help starts in, unless its names reach past it.
constexpr std::size_t kHelpColumn = 19;

// An option's lines of the usage: its names and value, then its help, each further
// line of the help indented to the help's column.
void AppendOptionUsage(std::string& usage, const CliOptionSpec& option) {
  std::string names = "  ";
  if (!option.ShortName.empty()) names.append(option.ShortName).append(", ");
  names.append(option.Name);
  if (!option.ValueName.empty()) names.append(" ").append(option.ValueName);
  usage += names;
  // "  --home FILE" is 13 characters and gets 6 blanks to reach column 19. "  --offsite-timeout
  // SECONDS" is 27 and gets just 2. The test also keeps the unsigned subtraction from wrapping
  // round when the names are longer than the column.
  usage.append(names.size() + 2 > kHelpColumn ? 2 : kHelpColumn - names.size(), ' ');
  for (const char c : option.Help) {
    usage += c;
    // Indents after every line break in the help, so a help text must not end in one: the last
    // line break is added after the loop.
    if (c == '\n') usage.append(kHelpColumn, ' ');
  }
  usage += '\n';
}

}  // namespace

const std::string& CliUsage() {
  static const std::string usage = [] {
    std::string text(kSynopsis);
    for (const CliOptionSpec& option : CliOptionTable()) AppendOptionUsage(text, option);
    // append returns a reference to the local text, but the lambda's deduced return type is a
    // plain std::string, so the text is copied out and does not dangle.
    return text.append(kAfterOptions);
  }();
  return usage;
}

const std::string_view kCliTryHelp = "Try 'veltrane-map --help' for more information.\n";

// The temporary Parser and its views end with this statement; the result owns its strings, so argv
// is not needed afterwards.
CliParse ParseCliOptions(int argc, const char* const* argv) { return Parser(argc, argv).Run(); }

// Expects options that ParseCliOptions accepted, as it checks nothing itself. Excludes,
// ExcludeFiles and the Offsite settings are not copied into the request, so a caller has to take
// them from the options.
CrawlRequest CrawlRequestOf(const CliOptions& options) {
  CrawlRequest request;
  request.BaseDir = options.BaseDir;
  request.Home = options.Home;
  request.Host = options.Host;
  request.Scheme = options.Scheme;
  request.Html5 = options.Html5;
  request.PathPrefix = options.PathPrefix;
  request.ParseAheadThreads = options.ParseAheadWorkers;
  // Without --index-files the request keeps the list it started with, which is different from
  // passing on an empty one.
  if (options.IndexFiles) {
    // The parse refused a list with a name that is not a file name.
    std::vector<std::string> files;
    std::string unused;
    // The result can be ignored because TakeIndexFiles has already accepted this same text.
    ParseIndexFileList(*options.IndexFiles, files, unused);
    request.IndexFiles = std::move(files);
  }
  request.CaseSensitive = options.CaseSensitive;
  request.CheckOffsite = options.CheckOffsite;
  request.KeepWrittenForms = options.Missing;
  return request;
}

}  // namespace veltrane
