#pragma once

#include <cstddef>
#include <string>

#include "crawl/crawl_progress.h"
#include "model/site_map.h"
#include "site_generator.h"

namespace veltrane::bench {

// The benchmarks' usual site: `pages` pages of 15 page links, one image link and
// one offsite link each, linked in `order`.
SiteSpec BenchSpec(std::size_t pages, LinkOrder order);

// The site of `spec`, generated once under $VELTRANE_BENCH_SITES (default
// /tmp/veltrane-bench-sites) and reused while its directory is complete.
GeneratedSite BenchSite(const SiteSpec& spec);

// Crawls `site` into `map` as veltrane-map does with its defaults (home page
// index.htm, empty host, scheme http), with the progress window `make_progress`
// makes (none by default) and without writing a map.
void CrawlSite(SiteMap& map, const GeneratedSite& site,
               const CrawlProgressFactory& make_progress = {});

}  // namespace veltrane::bench
