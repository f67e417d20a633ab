// Find in a 1,000,000-link map, the whole map searched (the name sought is on the
// last line): letter case ignored and matched, a text outside ASCII (every name
// compared as shown), and the next missing link from the top. Beside them the
// walk of the lines alone, the floor any search stands on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "model/site_map.h"
#include "ui/shared/map_line_index.h"
#include "ui/shared/map_search.h"

namespace veltrane {
namespace {

constexpr std::int64_t kLinks = 1000000;

LinkNode& Add(SiteMap& map, LinkNode* parent, const std::string& path, unsigned kind) {
  LinkAddress address;
  address.Host = kind == 1 ? "elsewhere.example" : "site";
  address.Scheme = "http";
  address.Path = path;
  map.Cursor = parent;
  LinkNode& node = map.AddLink(address);
  if (kind == 3) node.Circular = true;
  return node;
}

// A site-like tree of kLinks links, 12 levels deep at most, with no missing link
// but the last line, "deep/Last-Page.htm".
struct Fixture {
  SiteMap map;
  std::unique_ptr<MapLineIndex> lines;
  Fixture() {
    map.SiteHost = "site";
    Add(map, nullptr, "index.htm", 0);
    std::vector<LinkNode*> path{map.Root};
    std::unordered_map<const LinkNode*, LinkNode*> last_child;
    std::mt19937 random(42);
    for (std::int64_t i = 1; i < kLinks - 1; ++i) {
      const unsigned roll = random() % 100;
      if (roll < 40 && path.size() <= 12 && path.back()->FirstChild)
        path.push_back(last_child[path.back()]);
      else if (roll < 60 && path.size() > 1)
        path.resize(1 + random() % (path.size() - 1));
      const unsigned kind = random() % 10;
      last_child[path.back()] =
          &Add(map, path.back(), "section/chapter/page" + std::to_string(i) + ".htm",
               kind < 4 ? kind : 0);
    }
    Add(map, path.back(), "deep/Last-Page.htm", 0).Exists = false;
    map.StartWalk();
    lines = std::make_unique<MapLineIndex>(map);
  }
};

Fixture& Map() {
  static Fixture fixture;
  return fixture;
}

void Search(benchmark::State& state, const MapSearch& search) {
  Fixture& f = Map();
  const NameMatcher matcher(search);
  for (auto _ : state) {
    const std::int64_t line =
        FindLine(*f.lines, 0, SearchDirection::Forward,
                 [&matcher](const LinkNode& node) { return matcher.Matches(node); });
    if (line != f.lines->Count()) state.SkipWithError("the last line was not found");
    benchmark::DoNotOptimize(line);
  }
}

void BM_Find_IgnoringCase(benchmark::State& state) { Search(state, MapSearch{"last-page", false}); }
void BM_Find_MatchCase(benchmark::State& state) { Search(state, MapSearch{"Last-Page", true}); }
// Not found, as a search with a text outside ASCII makes every name a string.
void BM_Find_TextOutsideAscii(benchmark::State& state) {
  Fixture& f = Map();
  const NameMatcher matcher(MapSearch{QString::fromUtf8("Last-P\xC3\xA1ge"), false});
  for (auto _ : state) {
    const std::int64_t line =
        FindLine(*f.lines, 0, SearchDirection::Forward,
                 [&matcher](const LinkNode& node) { return matcher.Matches(node); });
    benchmark::DoNotOptimize(line);
  }
}
void BM_NextMissingLink(benchmark::State& state) {
  Fixture& f = Map();
  for (auto _ : state) {
    const std::int64_t line =
        FindLine(*f.lines, 0, SearchDirection::Forward,
                 [](const LinkNode& node) { return KindOf(node) == LinkKind::Missing; });
    benchmark::DoNotOptimize(line);
  }
}
// The floor: every line's node visited, nothing compared.
void BM_WalkLinesOnly(benchmark::State& state) {
  Fixture& f = Map();
  for (auto _ : state) {
    std::int64_t paths = 0;
    for (std::int64_t line = 1; line <= f.lines->Count(); ++line)
      paths += f.lines->Node(line).Path.Length();
    benchmark::DoNotOptimize(paths);
  }
}

BENCHMARK(BM_WalkLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_IgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_MatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_TextOutsideAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMissingLink)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
