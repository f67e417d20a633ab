#pragma once

#include <string>

#include "model/site_map.h"
#include "run/crawl_run.h"

namespace veltrane {

// Why the crawl `run` mapped nothing but its home page, in one line without its
// line end: BASE_DIR is not a directory; the home page is not there (with the names
// beside it that come near: the same name in another letter case or with another
// extension); the home page is not read as a page; or it holds no link, with a hint
// at --html5 when, read without it, it holds lower-case "<a " tags. Empty after a
// cancelled crawl.
std::string NoLinksReason(const CrawlRun& run, const SiteMap& map);

}  // namespace veltrane
