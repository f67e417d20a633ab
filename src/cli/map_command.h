#pragma once

#include "cli/cli_options.h"
#include "cli/map_kept_to_exit.h"

namespace veltrane {

// The exit codes of veltrane-map, an interface that scripts rely on.
enum ExitCode : int {
  kExitMapped = 0,
  kExitNoLinks = 1,  // the tree holds only the home page
  kExitUsage = 2,
  kExitNotWritten = 3,  // the map file, standard output or a list could not be written
  kExitMissing = 4,     // with --fail-on-missing: the map was written, a link is missing
  kExitNoMemory = 5,    // the site's tree does not fit in memory
  // With --fail-on-offsite: the map was written, an offsite address is broken (a
  // missing link with --fail-on-missing wins).
  kExitOffsiteBroken = 6,
};

// Crawls the site the options name into a map that `keeper` makes, prints the counts line on
// standard error, then writes the map (to the -o file, to standard output, or not at all for
// --no-map). A tree holding only the home page prints the New Map command's "Error" text and writes
// no map. Shows a progress line on standard error when `show_progress`. With --format json, csv or
// dot that map is written instead of the map text; the lists that --missing, --orphans and --diff
// ask for go to standard error after the counts line (and into a JSON map as well). --html5 has the
// crawl find links with the HTML5 parser. With --check-offsite the offsite addresses are asked
// after the crawl and a second counts line tells what they are. An unreadable --diff map, and an
// --offsite-cache file that is no cache, are usage errors, found before the crawl; an -o or
// --junit file that cannot be opened for writing exits 3 before it too, the reason named; a list
// that cannot be written to standard error exits 3 after the map is written. Returns the
// exit code.
int RunMapCommand(const CliOptions& options, bool show_progress, MapKeptToExit& keeper);

}  // namespace veltrane
