#pragma once

#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/report_context.h"
#include "run/crawl_request.h"

namespace veltrane {

// What a crawl ran with once RunCrawl had picked what its request left open.
struct CrawlRun {
  // As a JSON map records them: BaseDir, Host and Scheme as asked, the home page
  // picked (as given, "/" kept), Html5, CheckOffsite, Excluding (an exclusion was
  // given, even one that matches nothing) and whether the crawl was cancelled.
  ReportRunOptions Options;
  // The pages that stood for a directory.
  std::vector<std::string> IndexFiles;
};

// The index files a crawl of `request` tries for a directory: the request's own,
// or without them index.html and index.htm when pages are read as HTML5, none
// otherwise.
std::vector<std::string> IndexFilesOf(const CrawlRequest& request);

// Crawls the site of `request` into `map`, which holds no tree yet: sets its base
// directory from BaseDir, picks the home page when none is given, takes each "/" of
// the home page for "\" (so that its relative links resolve in its directory),
// reads the pages with the HTML5 link source or the classic link scanner, and runs
// SiteCrawl. Returns what the crawl ran with.
CrawlRun RunCrawl(const CrawlRequest& request, SiteMap& map);

}  // namespace veltrane
