#pragma once

#include <string_view>

#include "crawl/crawl_progress.h"
#include "crawl/link_source.h"
#include "crawl/site_crawl_options.h"
#include "model/link_address.h"
#include "model/site_map.h"

namespace veltrane {

// Builds the link tree of `map` (whose BaseDir is set) from the home page,
// depth first: opens each on-site node's file below BaseDir, marks it missing
// when it does not open, reads a new HTML page's links as its children (found by
// the options' link source, or by the LinkScanner without one), marks a page met
// again circular, never opens an offsite node nor one that the options' exclusion
// matches (those are recorded in the map's Excluded). Sets SiteHost and the four
// counters. `make_progress` makes the progress window for the duration of the
// crawl, given the home page's Path; it may be empty (no window). Stops early when
// CancelRequested is set.
void SiteCrawl(SiteMap& map, LinkAddress home, const CrawlProgressFactory& make_progress,
               const SiteCrawlOptions& options = SiteCrawlOptions());

// True when the text behind the first "." of `path` (the whole path when it has
// none) is "htm" exactly or begins with "html", in any letter case.
bool IsHtmlName(std::string_view path);

}  // namespace veltrane
