// What a machine-readable map and the HTML5 link source cost beside the plain crawl,
// on the generated site of 100,000 pages (bench_sites.h). Compare, in one run:
//   Crawl/json          against Crawl/no_map   (writing the JSON map to a file)
//   Crawl/html5_no_map  against Crawl/no_map   (the HTML5 parser instead of the scanner,
//                                              threads parsing ahead as in veltrane-map)
//   Crawl/html5_no_map_one_thread             (the same, every page parsed by the crawl)
// and, to see where the time of a map goes, the writers alone on a map crawled once:
//   Write/json, Write/csv                      (to the same file)
// and what the window program's Save Map adds before it writes them, the size it
// announces, counted by a writing that goes nowhere:
//   Size/json against Write/json, Size/csv against Write/csv

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_sites.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "html5/parse_ahead_workers.h"
#include "mapfile/output_buffer.h"
#include "report/csv_map_writer.h"
#include "report/json_map_writer.h"
#include "report/map_format_writer.h"
#include "report/name_on_disk.h"

namespace veltrane {
namespace {

constexpr int kPages = 100000;

const bench::GeneratedSite& Site() {
  static const bench::GeneratedSite site =
      bench::BenchSite(bench::BenchSpec(kPages, bench::LinkOrder::Random));
  return site;
}

LinkAddress Home() {
  LinkAddress home;
  home.Scheme = "http";
  home.Path = Site().HomePage;
  return home;
}

enum class Run { NoMap, Json, Csv, Html5NoMap, Html5NoMapOneThread };

std::string OutName() { return Site().Directory + ".map-formats-bench.out"; }

// Writes `map` in the format of `run` (json or csv) to OutName(); false when it fails.
bool WriteMap(SiteMap& map, Run run) {
  const int fd = ::open(OutName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  OutputBuffer out(fd);
  ReportContext context;
  context.NameOnDisk = MakeNameOnDiskLookup();
  if (run == Run::Json) {
    WriteJsonMap(out, map, context);
  } else {
    WriteCsvMap(out, map, context);
  }
  const bool written = out.Flush();
  ::close(fd);
  return fd >= 0 && written;
}

// Each map is written to a new file, as `veltrane-map -o NEW.json` writes it: the
// file of the iteration before is removed outside the timing, since truncating half
// a gigabyte of it costs the file system as much again as writing it.
void RemoveOutUntimed(benchmark::State& state) {
  state.PauseTiming();
  std::remove(OutName().c_str());
  state.ResumeTiming();
}

void Crawl(benchmark::State& state, Run run) {
  const std::string base = Site().Directory + "/";
  const std::string out_name = OutName();
  std::int64_t links = 0;
  for (auto _ : state) {
    SiteMap map;
    map.BaseDir = base;
    if (run == Run::Html5NoMap || run == Run::Html5NoMapOneThread) {
      Html5LinkSource source(run == Run::Html5NoMap ? DefaultParseAheadWorkers() : 0);
      SiteCrawlOptions options;
      options.Links = &source;
      SiteCrawl(map, Home(), nullptr, options);
    } else {
      SiteCrawl(map, Home(), nullptr);
    }
    if ((run == Run::Json || run == Run::Csv) && !WriteMap(map, run)) {
      state.SkipWithError("the map could not be written");
    }
    if (run == Run::Json || run == Run::Csv) RemoveOutUntimed(state);
    links = map.LinkCount;
  }
  std::remove(out_name.c_str());
  state.counters["links"] = static_cast<double>(links);
  state.counters["pages"] = kPages;
}

void Write(benchmark::State& state, Run run) {
  SiteMap map;
  map.BaseDir = Site().Directory + "/";
  SiteCrawl(map, Home(), nullptr);
  for (auto _ : state) {
    if (!WriteMap(map, run)) state.SkipWithError("the map could not be written");
    RemoveOutUntimed(state);
  }
  std::remove(OutName().c_str());
  state.counters["links"] = static_cast<double>(map.LinkCount);
}

void Size(benchmark::State& state, MapFileFormat format) {
  SiteMap map;
  map.BaseDir = Site().Directory + "/";
  SiteCrawl(map, Home(), nullptr);
  ReportContext context;
  context.NameOnDisk = MakeNameOnDiskLookup();
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes = MapFormatSize(format, map, context);
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(Crawl, no_map, Run::NoMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Crawl, json, Run::Json)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Crawl, csv, Run::Csv)->Unit(benchmark::kMillisecond)->Iterations(3);
// Wall time: the parse-ahead threads do their work beside the crawl's.
BENCHMARK_CAPTURE(Crawl, html5_no_map, Run::Html5NoMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Crawl, html5_no_map_one_thread, Run::Html5NoMapOneThread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Write, json, Run::Json)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Write, csv, Run::Csv)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Size, json, MapFileFormat::Json)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Size, csv, MapFileFormat::Csv)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
