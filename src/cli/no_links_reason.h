#pragma once

#include <string>

#include "cli/cli_options.h"
#include "model/site_map.h"

namespace veltrane {

// Why a crawl of `options` mapped nothing but its home page, in one line without its
// line end: BASE_DIR is not a directory; the home page is not there (with the names
// beside it that come near: the same name in another letter case or with another
// extension); the home page is not read as a page; or it holds no link, with a hint
// at --html5 when, read without it, it holds lower-case "<a " tags. Empty after a
// cancelled crawl.
std::string NoLinksReason(const CliOptions& options, const SiteMap& map);

// The home page a run crawls from: --home as given; without it index.htm, or
// index.html when there is no index.htm below the base directory.
std::string HomePageOf(const CliOptions& options, const SiteMap& map);

}  // namespace veltrane
