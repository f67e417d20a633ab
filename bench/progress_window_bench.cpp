// The cost of the progress window to a crawl: the same crawl of a generated site
// without a progress window and with one (shown, pumping events on Qt's platform
// of the run), side by side. Prints the ratio of their median times at the end.
//
//   QT_QPA_PLATFORM=offscreen build/bench/progress_window_bench
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "crawl/site_crawl.h"
#include "model/site_map.h"
#include "resources/veltrane_resources.h"
#include "ui/parse_progress_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 10000;
constexpr int kLinksPerPage = 15;
constexpr int kTextBytesPerLink = 120;

// The file name of page `page`: names scattered by a multiplicative hash, so that
// the crawl does not meet them in the order of their names (the index of pages
// read is not rebalanced, and names met in order would make it a list).
std::string PageName(int page) {
  const std::uint32_t scattered = static_cast<std::uint32_t>(page) * 2654435761u;
  char name[16];
  std::snprintf(name, sizeof name, "p%08x.htm", scattered);
  return name;
}

// Page i links to pages 15i+1 to 15i+15 (a tree), then back to the home page and to
// its parent (circular links); plain text stands before every link.
std::string PageText(int page) {
  const std::string text(kTextBytesPerLink, 'w');
  std::string html = "<HTML><HEAD><TITLE>Page " + std::to_string(page) + "</TITLE></HEAD><BODY>\n";
  auto link = [&](int target) {
    html += "<P>" + text + " <A HREF=\"" + PageName(target) + "\">next</A>\n";
  };
  for (int k = 1; k <= kLinksPerPage; ++k) {
    const int target = page * kLinksPerPage + k;
    if (target < kPages) link(target);
  }
  link(0);
  link(page / kLinksPerPage);
  html += "<IMG SRC=\"logo.gif\"></BODY></HTML>\n";
  return html;
}

// Writes the site once per run into a temporary directory and returns it.
const fs::path& Site() {
  static const fs::path directory = [] {
    const fs::path dir = fs::temp_directory_path() / ("veltrane-progress-bench-" +
                                                      std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int page = 0; page < kPages; ++page)
      std::ofstream(dir / PageName(page), std::ios::binary) << PageText(page);
    std::ofstream(dir / "logo.gif", std::ios::binary) << "GIF89a";
    return dir;
  }();
  return directory;
}

void Crawl(const veltrane::CrawlProgressFactory& make_progress, benchmark::State& state) {
  std::int64_t links = 0;
  for (auto _ : state) {
    veltrane::SiteMap map;
    map.BaseDir = Site().string() + "\\";
    veltrane::LinkAddress home;
    home.Host = "www.example.com";
    home.Scheme = "http";
    home.Path = PageName(0);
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

// Passes everything on to the console and keeps the median real time of each run.
class MedianKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterVeltraneResources();
  benchmark::Initialize(&argc, argv);
  Site();
  MedianKeeper reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double without = reporter.medians["BM_CrawlWithoutWindow"];
  const double with = reporter.medians["BM_CrawlWithProgressWindow"];
  if (without > 0 && with > 0)
    std::printf("progress window: %.2f ms with, %.2f ms without, ratio %.3f (target <= 1.25)\n",
                with, without, with / without);
  std::error_code ignored;
  fs::remove_all(Site(), ignored);
  benchmark::Shutdown();
  return 0;
}
