// The link scanner's speed on one core, reading pages from memory.

#include <benchmark/benchmark.h>

#include <string>

#include "crawl/link_scanner.h"
#include "crawl/page_reader.h"
#include "memory_page.h"
#include "model/link_address.h"
#include "model/site_map.h"
#include "site_generator.h"

namespace veltrane::bench {
namespace {

// Generated pages one after another: about 2.7 KB and 17 links a page.
std::string GeneratedPages(std::size_t count) {
  const SiteSpec spec;
  std::string text;
  for (std::size_t page = 1; page <= count; ++page) text += PageText(spec, page);
  return text;
}

// Text without a single "<": the top level only, one pump test per byte.
std::string PlainText(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "the club rides every road and hill at dawn\n";
  return text;
}

// Scans `bytes` to its end as the crawl does for one page, in a page of a subdirectory.
void ScanToEnd(benchmark::State& state, const std::string& bytes) {
  const MemoryPage page(bytes);
  SiteMap map;
  LinkAddress home;
  home.Scheme = "http";
  home.Path = "d000\\p000001.htm";
  map.AddLink(home);
  const LinkScanner scanner;
  LinkAddress address;
  std::int64_t links = 0;
  for (auto _ : state) {
    PageReader reader(page.Rewind());
    for (;;) {
      ClearAddress(address);
      if (!scanner.FindNextLink(reader, address, map)) break;
      benchmark::DoNotOptimize(address);
      ++links;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["links_per_s"] =
      benchmark::Counter(static_cast<double>(links), benchmark::Counter::kIsRate);
}

void BM_ScannerGeneratedPages(benchmark::State& state) {
  ScanToEnd(state, GeneratedPages(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ScannerGeneratedPages)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScannerPlainText(benchmark::State& state) {
  ScanToEnd(state, PlainText(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ScannerPlainText)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::bench
