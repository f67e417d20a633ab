// veltrane-map --no-map as a whole process beside the bare read floor of the same site
// as a whole process (veltrane-read-list over a list of the site's files made
// beforehand), in turn, each as the system accounts its CPU time.

#include <benchmark/benchmark.h>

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

// Per iteration: the floor, then the crawl; each pair's ratio, and the medians.
void BM_WholeProcessCrawlVsBareFloor(benchmark::State& state) {
  const GeneratedSite site =
      BenchSite(BenchSpec(static_cast<std::size_t>(state.range(0)), LinkOrder::Random));
  const std::string list = site.Directory + ".list";
  {
    std::ofstream out(list);
    for (const std::string& file : ListSiteFiles(site.Directory)) out << file << '\n';
  }
  const std::vector<std::string> floor = {VELTRANE_READ_LIST_PROGRAM, list};
  const std::vector<std::string> crawl = {VELTRANE_MAP_PROGRAM, "--quiet", "--no-map",
                                          site.Directory};
  RunChild(floor);  // the page cache holds the site from here on
  RunChild(crawl);
  std::vector<double> floor_seconds, crawl_seconds, ratios;
  for (auto _ : state) {
    const ChildUse a = RunChild(floor);
    const ChildUse b = RunChild(crawl);
    if (a.ExitStatus != 0 || b.ExitStatus != 0) state.SkipWithError("a run did not succeed");
    floor_seconds.push_back(a.CpuSeconds);
    crawl_seconds.push_back(b.CpuSeconds);
    ratios.push_back(b.CpuSeconds / a.CpuSeconds);
    state.SetIterationTime(b.CpuSeconds);
  }
  state.counters["floor_ms"] = Median(floor_seconds) * 1e3;
  state.counters["crawl_ms"] = Median(crawl_seconds) * 1e3;
  state.counters["crawl_over_floor"] = Median(ratios);
  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_WholeProcessCrawlVsBareFloor)
    ->ArgName("pages")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
