// veltrane-map --no-map as a whole process beside two floors of the same site, each a
// whole process over a list of the site's files made beforehand: the bare floor
// (veltrane-read-list: open, read, close) and the floor of the crawl's own rules on files
// (veltrane-read-rules: stat, open without blocking, stat of the open file, read, close,
// relative to a held directory). They run in turn, each as the system accounts its CPU
// time and as the clock sees it from start to the end of the wait.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench_sites.h"
#include "child_process.h"
#include "read_floor.h"

namespace veltrane::bench {
namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The times of one program over the runs, and of the crawl over it, run by run.
struct Series {
  std::vector<double> Cpu, Wall, CpuRatio, WallRatio;

  void Add(const ChildUse& use, const ChildUse& crawl) {
    Cpu.push_back(use.CpuSeconds);
    Wall.push_back(use.WallSeconds);
    CpuRatio.push_back(crawl.CpuSeconds / use.CpuSeconds);
    WallRatio.push_back(crawl.WallSeconds / use.WallSeconds);
  }
};

// Writes SITE.list beside the site: its files, one a line, in byte order.
std::string WriteFileList(const GeneratedSite& site) {
  const std::string list = site.Directory + ".list";
  std::ofstream out(list);
  for (const std::string& file : ListSiteFiles(site.Directory)) out << file << '\n';
  return list;
}

// Per iteration: the bare floor, the rules floor, then the crawl; the medians of the
// times and of each iteration's ratios. range(0) is the site's pages, range(1) the cores
// pinned to (0: as the system schedules).
void BM_WholeProcessCrawlVsFloors(benchmark::State& state) {
  const GeneratedSite site =
      BenchSite(BenchSpec(static_cast<std::size_t>(state.range(0)), LinkOrder::Random));
  const std::string list = WriteFileList(site);
  const CorePin pin(static_cast<int>(state.range(1)));
  if (state.range(1) > 0 && !pin.Pinned()) {
    state.SkipWithError("cannot pin to that many processors");
    return;
  }
  const std::vector<std::string> bare = {VELTRANE_READ_LIST_PROGRAM, list};
  const std::vector<std::string> rules = {VELTRANE_READ_RULES_PROGRAM, site.Directory, list};
  const std::vector<std::string> crawl = {VELTRANE_MAP_PROGRAM, "--quiet", "--no-map",
                                          site.Directory};
  // The page cache holds the site from here on.
  RunChild(bare);
  RunChild(rules);
  RunChild(crawl);
  Series bare_series, rules_series, crawl_series;
  for (auto _ : state) {
    const ChildUse a = RunChild(bare);
    const ChildUse b = RunChild(rules);
    const ChildUse c = RunChild(crawl);
    if (a.ExitStatus != 0 || b.ExitStatus != 0 || c.ExitStatus != 0) {
      state.SkipWithError("a run did not succeed");
      break;
    }
    bare_series.Add(a, c);
    rules_series.Add(b, c);
    crawl_series.Add(c, c);
    state.SetIterationTime(c.CpuSeconds);
  }
  if (crawl_series.Cpu.empty()) return;
  state.counters["crawl_ms"] = Median(crawl_series.Cpu) * 1e3;
  state.counters["crawl_wall_ms"] = Median(crawl_series.Wall) * 1e3;
  state.counters["rules_ms"] = Median(rules_series.Cpu) * 1e3;
  state.counters["rules_wall_ms"] = Median(rules_series.Wall) * 1e3;
  state.counters["bare_ms"] = Median(bare_series.Cpu) * 1e3;
  state.counters["bare_wall_ms"] = Median(bare_series.Wall) * 1e3;
  state.counters["over_rules"] = Median(rules_series.CpuRatio);
  state.counters["over_rules_wall"] = Median(rules_series.WallRatio);
  state.counters["over_bare"] = Median(bare_series.CpuRatio);
  state.counters["over_bare_wall"] = Median(bare_series.WallRatio);
}
BENCHMARK(BM_WholeProcessCrawlVsFloors)
    ->ArgNames({"pages", "cores"})
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of the crawl, classic and with --html5, over its links. On
// Linux a program started from this one reports at least the peak this one had when it
// started it (the memory it replaced counts), so this is run on its own; `bench_peak_mb`
// tells that peak.
void BM_WholeProcessBytesPerLink(benchmark::State& state) {
  const GeneratedSite site =
      BenchSite(BenchSpec(static_cast<std::size_t>(state.range(0)), LinkOrder::Random));
  std::vector<std::string> crawl = {VELTRANE_MAP_PROGRAM, "--quiet", "--no-map"};
  if (state.range(1) != 0) crawl.push_back("--html5");
  crawl.push_back(site.Directory);
  // Every page links to LinksPerPage pages, an image and an offsite page; the home page too.
  const SiteSpec spec = BenchSpec(site.Pages, LinkOrder::Random);
  const double links = 1.0 + static_cast<double>(site.Pages) *
                                 static_cast<double>(spec.LinksPerPage + spec.ImagesPerPage +
                                                     spec.OffsiteLinksPerPage);
  std::vector<double> peaks;
  for (auto _ : state) {
    const ChildUse use = RunChild(crawl);
    if (use.ExitStatus != 0) {
      state.SkipWithError("the crawl did not succeed");
      break;
    }
    peaks.push_back(static_cast<double>(use.PeakRssKb) * 1024.0);
    state.SetIterationTime(use.WallSeconds);
  }
  if (peaks.empty()) return;
  state.counters["peak_mb"] = Median(peaks) / 1e6;
  struct rusage self {};
  ::getrusage(RUSAGE_SELF, &self);
  state.counters["bench_peak_mb"] = static_cast<double>(self.ru_maxrss) * 1024.0 / 1e6;
  state.counters["bytes_per_link"] = Median(peaks) / links;
}
BENCHMARK(BM_WholeProcessBytesPerLink)
    ->ArgNames({"pages", "html5"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
