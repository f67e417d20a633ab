// The cost of the progress window to a large save: the map text file of a map
// whose file is about 200 MB, written to /dev/null without the window and with
// it (shown, letting events through at every block, on Qt's platform of the
// run), side by side. Prints the ratio of their median times at the end.
//
//   QT_QPA_PLATFORM=offscreen build/bench/save_progress_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "mapfile/map_file_writer.h"
#include "mapfile/map_text_size.h"
#include "median_keeper.h"
#include "model/site_map.h"
#include "resources/veltrane_resources.h"
#include "ui/save/save_progress_window.h"

namespace {

// A chain of pages 9,000 levels deep: its map text file takes about 200 MB.
veltrane::SiteMap& DeepMap() {
  static veltrane::SiteMap map;
  if (map.Root != nullptr) return map;
  map.SiteHost = "site";
  veltrane::LinkAddress address;
  address.Host = "site";
  address.Scheme = "http";
  for (int depth = 0; depth <= 9000; ++depth) {
    address.Path = "d" + std::to_string(depth % 100) + "\\page" + std::to_string(depth) + ".htm";
    map.Cursor = &map.AddLink(address);
  }
  map.StartWalk();
  return map;
}

void Save(veltrane::WriteProgress* progress, benchmark::State& state) {
  if (!veltrane::MapFileWriter(DeepMap(), "/dev/null", progress).Saved())
    state.SkipWithError("not saved");
}

void BM_SaveWithoutWindow(benchmark::State& state) {
  for (auto _ : state) Save(nullptr, state);
  state.counters["bytes"] =
      static_cast<double>(veltrane::MapTextSize(DeepMap(), veltrane::kMapFileStyle));
}

void BM_SaveWithProgressWindow(benchmark::State& state) {
  const std::uint64_t size = veltrane::MapTextSize(DeepMap(), veltrane::kMapFileStyle);
  for (auto _ : state) {
    veltrane::SaveProgressWindow window(nullptr, "/dev/null", size);
    Save(&window, state);
  }
}

BENCHMARK(BM_SaveWithoutWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SaveWithProgressWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterVeltraneResources();
  benchmark::Initialize(&argc, argv);
  DeepMap();
  veltrane::bench::MedianKeeper reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double without = reporter.medians["BM_SaveWithoutWindow"];
  const double with = reporter.medians["BM_SaveWithProgressWindow"];
  if (without > 0 && with > 0)
    std::printf("save progress window: %.2f ms with, %.2f ms without, ratio %.3f\n", with, without,
                with / without);
  benchmark::Shutdown();
  return 0;
}
