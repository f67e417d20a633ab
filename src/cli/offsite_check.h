#pragma once

#include <string>

#include "cli/cli_options.h"
#include "cli/offsite_cache.h"
#include "model/site_map.h"

namespace veltrane {

// Asks the http and https addresses in `map`'s OffsiteUrls as the options of
// --check-offsite say, and records in it what each turned out to be. Answers in
// `cache` younger than the cache age stand in for asking; the ok and redirected
// answers of this run go into it. Shows a progress line on standard error when
// `show_progress`. Ctrl+C (InterruptRequested) stops it: the addresses not yet
// answered are unchecked ("cancelled"), and CancelRequested is set.
void CheckOffsiteAddresses(SiteMap& map, const CliOptions& options, bool show_progress,
                           OffsiteCache& cache);

}  // namespace veltrane
