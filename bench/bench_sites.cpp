/*
 * Keeps generated sites on disk between runs and crawls them into a map. BenchSite derives a
 * directory name from the spec and generates the site only when no readable stamp stands beside
 * it; CrawlSite then takes its base directory and home page from the GeneratedSite that comes
 * back.
 */
#include "bench_sites.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crawl/site_crawl.h"
#include "model/link_address.h"

namespace veltrane::bench {
namespace {

std::string SitesDirectory() {
  // A variable set to the empty string counts as unset.
  const char* chosen = std::getenv("VELTRANE_BENCH_SITES");
  return chosen != nullptr && *chosen != '\0' ? chosen : "/tmp/veltrane-bench-sites";
}

// A directory name that differs whenever the site would.
std::string SiteName(const SiteSpec& spec) {
  // A spec field left out of this name would let two different sites share one directory and
  // stamp.
  return std::string(spec.Order == LinkOrder::Random ? "random" : "names") + "-" +
         std::to_string(spec.Pages) + "p-" + std::to_string(spec.LinksPerPage) + "l-" +
         std::to_string(spec.ImagesPerPage) + "i-" + std::to_string(spec.OffsiteLinksPerPage) +
         "o-" + std::to_string(spec.MissingLinksPerPage) + "m-" +
         std::to_string(spec.TextBytesPerLink) + "t-" + std::to_string(spec.PagesPerDirectory) +
         "d-s" + std::to_string(spec.Seed) + "-" + spec.PageStem;
}

}  // namespace

SiteSpec BenchSpec(std::size_t pages, LinkOrder order) {
  SiteSpec spec;
  spec.Pages = pages;
  spec.Order = order;
  return spec;
}

GeneratedSite BenchSite(const SiteSpec& spec) {
  const std::filesystem::path directory = std::filesystem::path(SitesDirectory()) / SiteName(spec);
  // The stamp lies beside the site, so that the site holds only its own files.
  const std::filesystem::path stamp = directory.string() + ".complete";
  if (std::filesystem::exists(stamp)) {
    GeneratedSite site;
    // A truncated stamp fails extraction, so control falls through and the site is made again.
    std::ifstream in(stamp);
    in >> site.Pages >> site.Files >> site.Bytes;
    site.Directory = directory.string();
    site.HomePage = PagePath(spec, 0);
    if (in) return site;
  }
  std::filesystem::remove_all(directory);
  const GeneratedSite site = GenerateSite(directory.string(), spec);
  // Written last, so a generation that throws leaves no new stamp.
  std::ofstream(stamp) << site.Pages << ' ' << site.Files << ' ' << site.Bytes << '\n';
  return site;
}

void CrawlSite(SiteMap& map, const GeneratedSite& site, const CrawlProgressFactory& make_progress) {
  map.BaseDir = site.Directory + "\\";
  LinkAddress home;
  home.Scheme = "http";
  home.Path = site.HomePage;
  SiteCrawl(map, home, make_progress);
}

}  // namespace veltrane::bench
