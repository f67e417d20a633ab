#pragma once

#include <string>

#include "cli/cli_options.h"
#include "crawl/link_exclusion.h"

namespace veltrane {

// Adds to `exclusion` each --exclude pattern, then the patterns of each
// --exclude-file: one regular expression a line, a CR before the line end dropped;
// a line that is empty or blank, or whose first character is "#", is left out.
// False, with `error` saying why (the file's name and reason, or the file, line and
// pattern that is not a regular expression), when a file cannot be read or one of
// its lines is not a regular expression.
bool LoadExclusion(const CliOptions& options, LinkExclusion& exclusion, std::string& error);

}  // namespace veltrane
