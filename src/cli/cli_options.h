#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/offsite_check_run.h"
#include "report/map_format_writer.h"
#include "run/crawl_request.h"

namespace veltrane {

// The command line of veltrane-map, as given.
struct CliOptions {
  std::optional<std::string> Home;  // --home FILE; without it, RunCrawl picks the page
  std::string Host;
  std::string Scheme = "http";
  std::optional<std::string> OutputFile;  // -o FILE
  bool NoMap = false;                     // --no-map
  bool Quiet = false;                     // --quiet
  std::string BaseDir;                    // BASE_DIR, as given
  std::string FormatName = "text";        // --format, as given
  // What FormatName names (kMapFormats): the map text (the default), or one of the
  // machine-readable maps.
  MapFileFormat Format = MapFileFormat::Utf8Text;
  bool Missing = false;             // --missing
  bool Orphans = false;             // --orphans
  bool FailOnMissing = false;       // --fail-on-missing
  bool Html5 = false;               // --html5
  std::optional<std::string> Diff;  // --diff OLD.json
  std::string BaseUrl;              // --base-url, as given; empty when not
  // The directory the site is published under, from --base-url ("/" without it),
  // whose scheme and host are then Scheme and Host.
  std::string PathPrefix = "/";
  std::optional<std::string> IndexFiles;  // --index-files LIST, as given
  bool CheckAnchors = false;              // --check-anchors
  std::string ParseAhead;                 // --parse-ahead, as given; empty when not
  // The threads that read pages ahead of the --html5 crawl, as --parse-ahead gives
  // them; null: the default for the processors (DefaultParseAheadWorkers).
  std::optional<unsigned> ParseAheadWorkers;
  bool FailOnNew = false;                 // --fail-on-new
  bool CaseSensitive = false;             // --case-sensitive
  bool Problems = false;                  // --problems
  std::optional<std::string> Junit;       // --junit FILE
  std::vector<std::string> Excludes;      // each --exclude REGEX, in order
  std::vector<std::string> ExcludeFiles;  // each --exclude-file FILE, in order
  // --check-offsite and the options of the check, as given; empty when not given.
  bool CheckOffsite = false;
  std::string OffsiteConnections;
  std::string OffsitePerHost;
  std::string OffsiteTimeout;
  std::string OffsiteRetries;
  std::string OffsiteAccept;
  std::vector<std::string> OffsiteExclude;  // --offsite-exclude, each time it is given
  std::string OffsiteCaFile;
  bool OffsiteInsecure = false;
  std::string OffsiteUserAgent;
  std::string OffsiteCache;
  std::string OffsiteCacheAge;
  bool FailOnOffsite = false;
  // What the options of the check set, their defaults where not given.
  OffsiteCheckSettings Offsite;
};

// True when --exclude or --exclude-file was given: the counts then tell the links
// excluded.
inline bool Excluding(const CliOptions& options) {
  return !options.Excludes.empty() || !options.ExcludeFiles.empty();
}

// The crawl that `options` ask for, without the pieces of the run itself (progress,
// exclusion, anchors): --index-files split at its commas, empty names left out, and
// the missing links' written forms kept for --missing.
CrawlRequest CrawlRequestOf(const CliOptions& options);

enum class CliRequest { Run, Help, Version, UsageError };

struct CliParse {
  CliRequest Request = CliRequest::UsageError;
  CliOptions Options;
  std::string Error;  // what is wrong, for a usage error
};

// Reads argv[1..argc). "--home FILE" and "--home=FILE" are the same; "--" ends the
// options. A usage error for: an unknown option, a missing value, an option given
// twice, both -o and --no-map, a --format other than text, json, csv or dot, a
// --format other than text with --no-map, no BASE_DIR or more than one, a --base-url
// that is not an absolute URL with a host, or is given without --html5 or with
// --host or --scheme, --check-anchors without --html5, --fail-on-new without --diff,
// an --exclude that is not a regular expression (std::regex, ECMAScript), an option
// of the offsite check without --check-offsite, a count that is not a whole number
// (at least 1; 0 too for --offsite-retries), a timeout that is not a positive number
// of seconds, an --offsite-accept list that is not of codes and ranges, an
// --offsite-exclude that is not a regular expression, an --offsite-cache-age that is
// not a duration (a number with s, m, h or d) or is given without --offsite-cache,
// and an --index-files name that is not a plain file name (IndexFileNameProblem); a
// BASE_DIR of any length is taken. "-h" or "--help" before any such error asks for
// the usage, "--version" for the version.
CliParse ParseCliOptions(int argc, const char* const* argv);

// What an option sets in CliOptions: a flag, a text (set once), a text that is
// absent until given, or a list (each value in order); --help and --version ask for
// their texts instead.
struct CliOptionSetter {
  enum class Kind { Flag, Text, Given, List, Help, Version };
  Kind What = Kind::Flag;
  bool CliOptions::*FlagField = nullptr;
  std::string CliOptions::*TextField = nullptr;
  std::optional<std::string> CliOptions::*GivenField = nullptr;
  std::vector<std::string> CliOptions::*ListField = nullptr;
};

// One option of veltrane-map: its names, the name of its value (empty for an option
// that takes none), its help text (lines joined by "\n", as the usage shows them
// beside the names) and what it sets.
struct CliOptionSpec {
  std::string_view Name;       // "--home"
  std::string_view ShortName;  // "-h", or empty
  std::string_view ValueName;  // "FILE"; empty for a flag
  std::string_view Help;
  CliOptionSetter Sets;
};

// Every option, in the order the usage lists them.
const std::vector<CliOptionSpec>& CliOptionTable();

// The usage text, ending in a line end: the synopsis, then each option of the table
// with its help, then the exit codes.
const std::string& CliUsage();

// The line after a usage error's message, ending in a line end.
extern const std::string_view kCliTryHelp;

}  // namespace veltrane
