// The HTML5 link collector (our tokenizer and the collector on its tokens) beside
// gumbo's parse and tree walk (tests/oracle), on the same pages in memory: pages of
// the generated site, the pages of the Python documentation where python3.11-doc
// (or another python3.*-doc) has installed it (skipped where it has not), and a
// page that leaves 20,000 elements open. Compare, in one run, bytes per second:
//   Collect/site_pages   against Gumbo/site_pages
//   Collect/python_docs  against Gumbo/python_docs
//   Collect/open_elements against Gumbo/open_elements

#include <benchmark/benchmark.h>
#include <glob.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gumbo_link_collector.h"
#include "html5/html_link_collector.h"
#include "site_generator.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SitePages() {
  constexpr std::size_t kPages = 1000;
  bench::SiteSpec spec;
  std::vector<std::string> pages;
  for (std::size_t n = 0; n < kPages; ++n) pages.push_back(bench::PageText(spec, n));
  return pages;
}

// The documentation's folder: the first /usr/share/doc/python3*/html, or empty.
std::string PythonDocs() {
  glob_t found{};
  std::string dir;
  if (::glob("/usr/share/doc/python3*/html/index.html", 0, nullptr, &found) == 0 &&
      found.gl_pathc > 0) {
    dir = fs::path(found.gl_pathv[0]).parent_path().string();
  }
  ::globfree(&found);
  return dir;
}

std::vector<std::string> PythonDocPages() {
  std::vector<std::string> pages;
  const std::string dir = PythonDocs();
  if (dir.empty()) return pages;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".html")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return pages;
}

std::vector<std::string> OpenElementsPage() {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<div><b>";
  for (int i = 0; i < 2000; ++i) page += "<a href=p" + std::to_string(i) + ".htm>x</a>";
  return {page};
}

enum class Pages { Site, PythonDocs, OpenElements };

const std::vector<std::string>& PagesOf(Pages which) {
  static const std::vector<std::string> site = SitePages();
  static const std::vector<std::string> docs = PythonDocPages();
  static const std::vector<std::string> open = OpenElementsPage();
  return which == Pages::Site ? site : which == Pages::PythonDocs ? docs : open;
}

template <typename Collect>
void Parse(benchmark::State& state, Collect collect, Pages which) {
  const std::vector<std::string>& pages = PagesOf(which);
  if (pages.empty()) {
    state.SkipWithError("no Python documentation in /usr/share/doc/python3*/html");
    return;
  }
  std::size_t bytes = 0;
  for (const std::string& page : pages) bytes += page.size();
  std::size_t links = 0;
  for (auto _ : state) {
    links = 0;
    for (const std::string& page : pages) links += collect(page).Size();
    benchmark::DoNotOptimize(links);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["links"] = static_cast<double>(links);
}

void Collect(benchmark::State& state, Pages which) { Parse(state, CollectHtmlLinks, which); }
void Gumbo(benchmark::State& state, Pages which) { Parse(state, CollectHtmlLinksWithGumbo, which); }

BENCHMARK_CAPTURE(Collect, site_pages, Pages::Site)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gumbo, site_pages, Pages::Site)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Collect, python_docs, Pages::PythonDocs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gumbo, python_docs, Pages::PythonDocs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Collect, open_elements, Pages::OpenElements)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gumbo, open_elements, Pages::OpenElements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
