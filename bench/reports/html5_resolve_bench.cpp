// The links of documentation pages resolved as the HTML5 link source resolves them,
// each by itself against its page's URL, beside the same with the references kept
// from page to page of a directory (ResolvedReferences, as the crawl keeps them), in
// one run; the links are collected before the timing. Sites where Debian installs
// them (python3.11-doc, cppreference-doc-en-html, erlang-doc), the pages of each in
// the order of their names; a site that is not there is skipped.
//   OneByOne/site:I   Html5LinkSource::AddressesOf without kept references
//   Kept/site:I       the same with one ResolvedReferences for the whole site
// Compare links per second of the two on one site.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "html5/html5_link_source.h"
#include "html5/html_link_collector.h"
#include "html5/resolved_references.h"
#include "html5/site_scope.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSites[] = {"/usr/share/doc/python3.11/html",
                                  "/usr/share/cppreference/doc/html", "/usr/share/doc/erlang-doc"};

// A page of a site: its path below the site's directory ("\" between directories)
// and the links collected from it.
struct SitePage {
  LinkAddress Address;
  HtmlLinks Links;
};

std::vector<SitePage> PagesOf(const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".html") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::vector<SitePage> pages;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string path = fs::relative(file, dir).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    SitePage page;
    page.Address.Scheme = "http";
    page.Address.Path = path;
    page.Links = CollectHtmlLinks(text);
    pages.push_back(std::move(page));
  }
  return pages;
}

const std::vector<SitePage>& Site(std::size_t site) {
  static std::vector<std::vector<SitePage>> sites(std::size(kSites));
  static std::vector<bool> read(std::size(kSites));
  if (!read[site]) {
    sites[site] = PagesOf(kSites[site]);
    read[site] = true;
  }
  return sites[site];
}

void Resolve(benchmark::State& state, bool keep) {
  const auto site = static_cast<std::size_t>(state.range(0));
  const std::vector<SitePage>& pages = Site(site);
  if (pages.empty()) {
    state.SkipWithError((std::string("no pages in ") + kSites[site]).c_str());
    return;
  }
  const SiteScope scope("http", "", "/", kSites[site]);
  std::size_t links = 0;
  for (auto _ : state) {
    ResolvedReferences kept;
    links = 0;
    for (const SitePage& page : pages) {
      links += Html5LinkSource::AddressesOf(page.Links, page.Address, scope, false,
                                            keep ? &kept : nullptr)
                   .size();
    }
    benchmark::DoNotOptimize(links);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * links));
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["links"] = static_cast<double>(links);
}

void OneByOne(benchmark::State& state) { Resolve(state, false); }
void Kept(benchmark::State& state) { Resolve(state, true); }

BENCHMARK(OneByOne)->ArgName("site")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Kept)->ArgName("site")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
