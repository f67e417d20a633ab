// The map writer's speed writing large maps to /dev/null.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_sites.h"
#include "mapfile/map_file_writer.h"
#include "model/link_address.h"
#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane::bench {
namespace {

constexpr std::size_t kPieceLength = 5;
constexpr std::size_t kLegendLineLength = 64 + 2;

// The length of the map text file of `map`, counted from its tree.
std::uint64_t MapFileLength(SiteMap& map) {
  std::uint64_t length = kLegendLineLength + 2;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    const std::uint64_t depth = static_cast<std::uint64_t>(map.Depth);
    if (depth >= 1) length += depth * kPieceLength;  // depth-1 bars and the connector
    length += DisplayText(node).size() + 2;
    if (KindOf(node) != LinkKind::Ordinary) length += 2;
  } while (map.WalkStep());
  return length;
}

// A wide tree: `fan_out` links a page down to `levels` below the root, paths of a
// directory and a page name; every seventh link missing, every eleventh circular,
// every thirteenth offsite.
std::unique_ptr<SiteMap> BroadMap(std::size_t fan_out, std::size_t levels) {
  auto map = std::make_unique<SiteMap>();
  map->SiteHost = "www.example.test";
  LinkAddress address;
  address.Host = "www.example.test";
  address.Scheme = "http";
  address.Path = "index.htm";
  map->AddLink(address);
  std::vector<LinkNode*> level{map->Root};
  std::size_t made = 0;
  for (std::size_t depth = 0; depth < levels; ++depth) {
    std::vector<LinkNode*> below;
    for (LinkNode* page : level) {
      map->Cursor = page;
      for (std::size_t i = 0; i < fan_out; ++i, ++made) {
        address.Host = made % 13 == 0 ? "www.elsewhere.example" : "www.example.test";
        address.Path = "d" + std::to_string(made % 1000) + "\\p" + std::to_string(made) + ".htm";
        LinkNode& node = map->AddLink(address);
        if (made % 7 == 0 && !node.Offsite) node.Exists = false;
        if (made % 11 == 0 && !node.Offsite && node.Exists) node.Circular = true;
        below.push_back(&node);
      }
    }
    level.swap(below);
  }
  map->StartWalk();
  return map;
}

void WriteToNull(benchmark::State& state, SiteMap& map) {
  const std::uint64_t length = MapFileLength(map);
  for (auto _ : state) {
    if (!MapFileWriter(map, "/dev/null").Saved()) {
      state.SkipWithError("the map writer failed on /dev/null");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
  state.counters["nodes"] = map.LinkCount;
  state.counters["map_MB"] = static_cast<double>(length) / 1e6;
}

// 1,111,110 nodes, depth at most 6: mostly labels, short indents.
void BM_MapWriterBroadMap(benchmark::State& state) {
  static const std::unique_ptr<SiteMap> map = BroadMap(10, 6);
  WriteToNull(state, *map);
}
BENCHMARK(BM_MapWriterBroadMap)->Unit(benchmark::kMillisecond);

// The crawled map of the generated 10,000-page site: a deep tree, long indents.
void BM_MapWriterCrawledSite(benchmark::State& state) {
  static const std::unique_ptr<SiteMap> map = [] {
    auto crawled = std::make_unique<SiteMap>();
    CrawlSite(*crawled, BenchSite(BenchSpec(10000, LinkOrder::Random)));
    return crawled;
  }();
  WriteToNull(state, *map);
}
BENCHMARK(BM_MapWriterCrawledSite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
