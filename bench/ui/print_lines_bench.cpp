// Print Map's list of print lines, built in one walk, on maps of 1,000 and
// 200,000 links, beside the bare walk over the same maps. The cost per link of
// the list should stay the same whatever the size of the map.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>

#include "model/site_map.h"
#include "ui/print/print_line_list.h"

namespace veltrane {
namespace {

// A map of `count` links: a root, then runs that go a few levels down and back.
std::unique_ptr<SiteMap> MakeMap(int count) {
  auto map = std::make_unique<SiteMap>();
  map->SiteHost = "site";
  LinkAddress address;
  address.Host = "site";
  address.Scheme = "http";
  address.Path = "index.htm";
  map->AddLink(address);
  std::mt19937 random(11);
  std::vector<LinkNode*> parents = {map->Root};
  for (int i = 1; i < count; ++i) {
    map->Cursor = parents.back();
    address.Path = "pages/page" + std::to_string(i) + ".htm";
    LinkNode& node = map->AddLink(address);
    const unsigned roll = random() % 10;
    if (roll < 3 && parents.size() < 8) parents.push_back(&node);
    if (roll > 7 && parents.size() > 1) parents.pop_back();
  }
  map->StartWalk();
  return map;
}

SiteMap& MapOf(int count) {
  static std::unique_ptr<SiteMap> small = MakeMap(1000);
  static std::unique_ptr<SiteMap> large = MakeMap(200000);
  return count == 1000 ? *small : *large;
}

void BM_PrintLines(benchmark::State& state) {
  SiteMap& map = MapOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PrintLineList lines(100, 10);
    AddMapLines(map, lines);
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintLines)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_WalkOnly(benchmark::State& state) {
  SiteMap& map = MapOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::int64_t depth_sum = 0;
    map.StartWalk();
    do depth_sum += map.Depth;
    while (map.WalkStep());
    benchmark::DoNotOptimize(depth_sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkOnly)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
