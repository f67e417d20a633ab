#include "run/crawl_run.h"

#include <unistd.h>

#include <string_view>
#include <utility>

#include "crawl/link_exclusion.h"
#include "crawl/site_crawl.h"
#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"
#include "html5/html5_index_files.h"
#include "html5/html5_link_source.h"
#include "html5/parse_ahead_workers.h"
#include "model/base_dir.h"
#include "model/cancel_requested.h"
#include "model/link_address.h"

namespace veltrane {
namespace {

// The home page of a site whose request names none: index.htm, or index.html where
// there is no index.htm below the base directory.
std::string DefaultHomePage(const SiteMap& map) {
  SiteFileOpener opener;
  const SiteFileOpener::Check check =
      opener.CheckOpens(SiteFileName(map.FileBaseDir(), "index.htm"));
  if (check.Fd >= 0) ::close(check.Fd);
  return check.Opens ? "index.htm" : "index.html";
}

// The Path of the home page for its file name as given: every "/" turned into "\",
// the separator the scanner finds the page's directory by, so that the relative
// links of a home page given as "docs/index.htm" resolve in "docs".
Str255 HomePagePath(std::string_view given) {
  Str255 path;
  for (char c : given.substr(0, Str255::kMaxLength)) path.Append(c == '/' ? '\\' : c);
  return path;
}

ReportRunOptions RunOptionsOf(const CrawlRequest& request, std::string home) {
  ReportRunOptions run;
  run.BaseDir = request.BaseDir;
  run.Home = std::move(home);
  run.Host = request.Host;
  run.Scheme = request.Scheme;
  run.Html5 = request.Html5;
  run.CheckOffsite = request.CheckOffsite;
  run.Excluding = request.Exclusion != nullptr;
  return run;
}

}  // namespace

std::vector<std::string> IndexFilesOf(const CrawlRequest& request) {
  if (request.IndexFiles) return *request.IndexFiles;
  if (request.Html5) return Html5IndexFiles();
  return {};
}

CrawlRun RunCrawl(const CrawlRequest& request, SiteMap& map) {
  map.SetBaseDir(FormBaseDir(request.BaseDir));
  CrawlRun run;
  run.Options = RunOptionsOf(request, request.Home ? *request.Home : DefaultHomePage(map));
  run.IndexFiles = IndexFilesOf(request);
  LinkAddress home;
  home.Host = request.Host;
  home.Scheme = request.Scheme;
  home.Path = HomePagePath(run.Options.Home);
  SiteCrawlOptions options;
  options.IndexFiles = run.IndexFiles;
  options.CaseSensitive = request.CaseSensitive;
  // An exclusion that matches nothing is not asked of each link.
  if (request.Exclusion != nullptr && !request.Exclusion->Empty()) {
    options.Exclusion = request.Exclusion;
  }
  options.KeepOffsiteAddresses = request.CheckOffsite;
  options.KeepWrittenForms = request.KeepWrittenForms;
  if (request.Html5) {
    // Its threads end with the crawl.
    Html5LinkSource links(request.ParseAheadThreads.value_or(DefaultParseAheadWorkers()),
                          request.PathPrefix);
    links.KeepAnchorsIn(request.Anchors);
    links.ExcludeFromParseAhead(options.Exclusion);
    options.Links = &links;
    SiteCrawl(map, home, request.MakeProgress, options);
  } else {
    SiteCrawl(map, home, request.MakeProgress, options);
  }
  run.Options.Cancelled = CancelRequested;
  return run;
}

}  // namespace veltrane
