#pragma once

#include "crawl/site_crawl_options.h"
#include "report/report_context.h"

namespace veltrane {

// The options of the New Map that just ran, as a JSON map records them: the
// four fields as typed, and whether the crawl was cancelled.
ReportRunOptions NewMapRunOptions();

// How the New Map crawl treats directories: with "Read pages as HTML5" set, a link
// to a directory opens its index.html or index.htm, the list veltrane-map --html5
// tries, held to the same rule on index-file names; none without it.
SiteCrawlOptions NewMapCrawlOptions();

}  // namespace veltrane
