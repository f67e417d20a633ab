// The crawl's speed on generated sites, beside the read floor of the same site, and
// how its time per page grows with the site.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_sites.h"
#include "read_floor.h"

namespace veltrane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct CrawlTiming {
  double Seconds = 0;
  std::size_t Pages = 0;  // pages parsed
  std::int32_t Nodes = 0;
};

// A progress window that does nothing but is called once per byte, as a window that
// only implements PumpMessages is.
class PerBytePump : public CrawlProgress {
 public:
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override { benchmark::DoNotOptimize(++pumps_); }

 private:
  std::uint64_t pumps_ = 0;
};

// One crawl of `site` without a map; the release of the tree is not timed.
CrawlTiming TimeCrawl(const GeneratedSite& site, const CrawlProgressFactory& make_progress = {}) {
  auto map = std::make_unique<SiteMap>();
  const Clock::time_point start = Clock::now();
  CrawlSite(*map, site, make_progress);
  CrawlTiming timing{SecondsSince(start), map->Visited.Size(), map->LinkCount};
  return timing;
}

// Per iteration: the read floor of the site, then the crawl of the same site; the
// crawl's time is the iteration's time.
void CrawlVsReadFloor(benchmark::State& state, const CrawlProgressFactory& make_progress) {
  const GeneratedSite site =
      BenchSite(BenchSpec(static_cast<std::size_t>(state.range(0)), LinkOrder::Random));
  const std::vector<std::string> files = ListSiteFiles(site.Directory);
  ReadEveryFile(files);  // the page cache holds the site from here on
  double floor_seconds = 0;
  double crawl_seconds = 0;
  CrawlTiming crawl;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const ReadFloorResult floor = ReadEveryFile(files);
    floor_seconds += SecondsSince(start);
    if (floor.Files != files.size()) state.SkipWithError("a file of the site did not open");
    crawl = TimeCrawl(site, make_progress);
    crawl_seconds += crawl.Seconds;
    state.SetIterationTime(crawl.Seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(crawl.Pages);
  state.counters["nodes"] = crawl.Nodes;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["crawl_pages_per_s"] = crawl.Pages * runs / crawl_seconds;
  state.counters["floor_files_per_s"] = files.size() * runs / floor_seconds;
  state.counters["floor_ms"] = floor_seconds / runs * 1e3;
  state.counters["crawl_over_floor"] = crawl_seconds / floor_seconds;
}

// The crawl without a progress window, as the core runs it.
void BM_CrawlVsReadFloor(benchmark::State& state) { CrawlVsReadFloor(state, {}); }
BENCHMARK(BM_CrawlVsReadFloor)
    ->ArgName("pages")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The crawl with a window that is pumped once for every byte read outside a tag.
void BM_CrawlPumpingEachByteVsReadFloor(benchmark::State& state) {
  CrawlVsReadFloor(state, [](const Str255&) { return std::make_unique<PerBytePump>(); });
}
BENCHMARK(BM_CrawlPumpingEachByteVsReadFloor)
    ->ArgName("pages")
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The crawl's time per page on a 10,000-page and a 100,000-page site of the same kind,
// one after the other in each iteration, and the ratio of the two.
void TimePerPageGrowth(benchmark::State& state, LinkOrder order) {
  const GeneratedSite small = BenchSite(BenchSpec(10000, order));
  const GeneratedSite large = BenchSite(BenchSpec(100000, order));
  ReadEveryFile(ListSiteFiles(small.Directory));
  ReadEveryFile(ListSiteFiles(large.Directory));
  double small_per_page = 0;
  double large_per_page = 0;
  for (auto _ : state) {
    const CrawlTiming a = TimeCrawl(small);
    const CrawlTiming b = TimeCrawl(large);
    small_per_page += a.Seconds / a.Pages;
    large_per_page += b.Seconds / b.Pages;
    state.SetIterationTime(a.Seconds + b.Seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_page_10k"] = small_per_page / runs * 1e6;
  state.counters["us_per_page_100k"] = large_per_page / runs * 1e6;
  state.counters["growth"] = large_per_page / small_per_page;
}

void BM_TimePerPageRandomOrder(benchmark::State& state) {
  TimePerPageGrowth(state, LinkOrder::Random);
}
BENCHMARK(BM_TimePerPageRandomOrder)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The index is never rebalanced: met in the order of their names, the pages make it a
// list, and the time per page grows with the site.
void BM_TimePerPageNameOrder(benchmark::State& state) {
  TimePerPageGrowth(state, LinkOrder::Names);
}
BENCHMARK(BM_TimePerPageNameOrder)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
