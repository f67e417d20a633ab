// The cost of the progress window to a crawl: the same crawl of a generated site
// without a progress window and with one (shown, pumping events on Qt's platform
// of the run), side by side. Prints the ratio of their median times at the end.
//
//   QT_QPA_PLATFORM=offscreen build/bench/progress_window_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "crawl/site_crawl.h"
#include "median_keeper.h"
#include "model/site_map.h"
#include "resources/veltrane_resources.h"
#include "site_generator.h"
#include "ui/new_map/parse_progress_window.h"

namespace {

namespace fs = std::filesystem;

// The benchmarks' usual site: 10,000 pages of 15 page links (in random order),
// an image link and an offsite link each, written once per run.
const veltrane::bench::GeneratedSite& Site() {
  static const veltrane::bench::GeneratedSite site = [] {
    const fs::path dir =
        fs::temp_directory_path() / ("veltrane-progress-bench-" + std::to_string(::getpid()));
    veltrane::bench::SiteSpec spec;
    spec.Pages = 10000;
    return veltrane::bench::GenerateSite(dir.string(), spec);
  }();
  return site;
}

void Crawl(const veltrane::CrawlProgressFactory& make_progress, benchmark::State& state) {
  std::int64_t links = 0;
  for (auto _ : state) {
    veltrane::SiteMap map;
    map.BaseDir = Site().Directory + "\\";
    veltrane::LinkAddress home;
    home.Host = "";
    home.Scheme = "http";
    home.Path = Site().HomePage;
    veltrane::SiteCrawl(map, home, make_progress);
    links = map.LinkCount;
  }
  state.counters["links"] = static_cast<double>(links);
}

void BM_CrawlWithoutWindow(benchmark::State& state) { Crawl({}, state); }

void BM_CrawlWithProgressWindow(benchmark::State& state) {
  Crawl(
      [](const veltrane::Str255& title) -> std::unique_ptr<veltrane::CrawlProgress> {
        auto window = std::make_unique<veltrane::ParseProgressWindow>(nullptr, title);
        window->show();
        return window;
      },
      state);
}

BENCHMARK(BM_CrawlWithoutWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CrawlWithProgressWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterVeltraneResources();
  benchmark::Initialize(&argc, argv);
  Site();
  veltrane::bench::MedianKeeper reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double without = reporter.medians["BM_CrawlWithoutWindow"];
  const double with = reporter.medians["BM_CrawlWithProgressWindow"];
  if (without > 0 && with > 0)
    std::printf("progress window: %.2f ms with, %.2f ms without, ratio %.3f (target <= 1.25)\n",
                with, without, with / without);
  std::error_code ignored;
  fs::remove_all(Site().Directory, ignored);
  benchmark::Shutdown();
  return 0;
}
