// Bytes of memory per node of a crawled map: the tree and the index, as the heap
// counts them, divided by the number of nodes.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_sites.h"
#include "heap_in_use.h"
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

}  // namespace
}  // namespace veltrane::bench
