// Bytes of memory per node of a crawled map: the tree and the index, as the heap
// counts them, divided by the number of nodes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench_sites.h"
#include "crawl/crawl_progress.h"
#include "crawl/site_crawl.h"
#include "heap_in_use.h"
#include "html5/html5_link_source.h"
#include "model/link_node.h"
#include "model/site_map.h"
#include "model/visited_index.h"

namespace veltrane::bench {
namespace {

void MemoryPerNode(benchmark::State& state, const SiteSpec& spec) {
  const GeneratedSite site = BenchSite(spec);
  double per_node = 0;
  std::int32_t nodes = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    auto map = std::make_unique<SiteMap>();
    CrawlSite(*map, site);
    const std::size_t after = HeapInUse() + map->MappedNodeBytes();
    nodes = map->LinkCount;
    per_node = static_cast<double>(after - before) / nodes;
  }
  state.counters["bytes_per_node"] = per_node;
  state.counters["nodes"] = nodes;
  state.counters["sizeof_node"] = sizeof(LinkNode);
  state.counters["sizeof_entry"] = sizeof(VisitedEntry);
}

// Paths of 16 characters, such as d012\p001234.htm.
void BM_MemoryPerNodeTypicalPaths(benchmark::State& state) {
  MemoryPerNode(state, BenchSpec(static_cast<std::size_t>(state.range(0)), LinkOrder::Random));
}
BENCHMARK(BM_MemoryPerNodeTypicalPaths)
    ->ArgName("pages")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Paths of 38 characters, such as d012\chapter-and-verse-page-001234.htm.
void BM_MemoryPerNodeLongPaths(benchmark::State& state) {
  SiteSpec spec = BenchSpec(10000, LinkOrder::Random);
  spec.PageStem = "chapter-and-verse-page-";
  MemoryPerNode(state, spec);
}
BENCHMARK(BM_MemoryPerNodeLongPaths)->Iterations(1)->Unit(benchmark::kMillisecond);

// Samples the heap in use every 4,096 pumps of the crawl, so that its peak is known.
class HeapSampler : public CrawlProgress {
 public:
  explicit HeapSampler(std::size_t& peak) : peak_(peak) {}
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override {
    if ((++pumps_ & 4095) == 0) Sample();
  }
  std::size_t PumpMessagesFor(std::size_t bytes) override {
    pumps_ += bytes;
    if (pumps_ >= next_) {
      next_ = pumps_ + 4096;
      Sample();
    }
    return bytes;
  }

 private:
  void Sample() {
    const std::size_t now = HeapInUse();
    if (now > peak_) peak_ = now;
  }
  std::size_t& peak_;
  std::size_t pumps_ = 0;
  std::size_t next_ = 4096;
};

// Bytes per link of one site's map read three ways in one run: the classic scanner
// (mode 0), --html5 with no page parsed ahead (1) and with eight threads parsing
// ahead (2): what the finished map keeps, and the peak of the heap during the crawl
// (sampled), both with the nodes' own memory, divided by the links.
void BM_MemoryPerLinkClassicBesideHtml5(benchmark::State& state) {
  const GeneratedSite site = BenchSite(BenchSpec(10000, LinkOrder::Random));
  const int mode = static_cast<int>(state.range(0));
  double kept = 0;
  double peak_per_link = 0;
  std::int32_t links = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    std::size_t peak = before;
    auto map = std::make_unique<SiteMap>();
    const CrawlProgressFactory sampler = [&peak](const Str255&) {
      return std::make_unique<HeapSampler>(peak);
    };
    if (mode == 0) {
      CrawlSite(*map, site, sampler);
    } else {
      map->BaseDir = site.Directory + "\\";
      LinkAddress home;
      home.Scheme = "http";
      home.Path = site.HomePage;
      Html5LinkSource html5(mode == 2 ? 8 : 0);
      // Its small pages read ahead as well.
      html5.ReadAheadFromPageBytes(0);
      SiteCrawlOptions options;
      options.Links = &html5;
      SiteCrawl(*map, home, sampler, options);
    }
    const std::size_t after = HeapInUse() + map->MappedNodeBytes();
    links = map->LinkCount;
    kept = static_cast<double>(after - before) / links;
    peak_per_link = static_cast<double>(std::max(peak, after - map->MappedNodeBytes()) - before +
                                        map->MappedNodeBytes()) /
                    links;
  }
  state.SetLabel(mode == 0 ? "classic" : mode == 1 ? "html5" : "html5, 8 parsing ahead");
  state.counters["bytes_per_link"] = kept;
  state.counters["peak_bytes_per_link"] = peak_per_link;
  state.counters["links"] = links;
}
BENCHMARK(BM_MemoryPerLinkClassicBesideHtml5)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
