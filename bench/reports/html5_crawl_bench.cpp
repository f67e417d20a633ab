// The HTML5 crawl beside the classic crawl of the same site, in pairs, each run's
// wall and CPU time (all threads) taken as the system accounts them:
//   Pair/pages:N/workers:W  in this process: the classic crawl, then the HTML5
//                           crawl with W threads parsing ahead (0: the crawl parses
//                           every page itself), on the generated site of N pages
//                           (read ahead though its pages are small);
//                           html5_over_classic_cpu and _wall are the medians of
//                           the pairs' ratios
//   Process/pages:N         veltrane-map --no-map, then veltrane-map --html5 --no-map
//                           (its threads as it picks them), as whole processes; with
//                           VELTRANE_OLD_MAP_PROGRAM set, that program's --html5 too
//   DocSite/site:I          veltrane-map --html5 --no-map with its threads as it picks
//                           them and with --parse-ahead 0 (alone_over_default_wall), the
//                           old one's where VELTRANE_OLD_MAP_PROGRAM names it, and LinkChecker once
//                           (local files, its report to nowhere) on the documentation sites
//                           Debian installs (python3.11-doc, cppreference-doc-en-html,
//                           erlang-doc); a site that is not there is skipped

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_sites.h"
#include "child_process.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"

namespace veltrane {
namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall and CPU time of one run of `work` in this process.
struct Use {
  double Wall = 0;
  double Cpu = 0;
};

double CpuSecondsSoFar() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Work>
Use Timed(Work work) {
  const double cpu = CpuSecondsSoFar();
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          CpuSecondsSoFar() - cpu};
}

LinkAddress Home(const bench::GeneratedSite& site) {
  LinkAddress home;
  home.Scheme = "http";
  home.Path = site.HomePage;
  return home;
}

struct Medians {
  std::vector<double> classic_wall, classic_cpu, html5_wall, html5_cpu, cpu_ratio, wall_ratio;

  void Add(const Use& classic, const Use& html5) {
    classic_wall.push_back(classic.Wall);
    classic_cpu.push_back(classic.Cpu);
    html5_wall.push_back(html5.Wall);
    html5_cpu.push_back(html5.Cpu);
    cpu_ratio.push_back(html5.Cpu / classic.Cpu);
    wall_ratio.push_back(html5.Wall / classic.Wall);
  }
  void Report(benchmark::State& state) const {
    state.counters["classic_wall_ms"] = Median(classic_wall) * 1e3;
    state.counters["classic_cpu_ms"] = Median(classic_cpu) * 1e3;
    state.counters["html5_wall_ms"] = Median(html5_wall) * 1e3;
    state.counters["html5_cpu_ms"] = Median(html5_cpu) * 1e3;
    state.counters["html5_over_classic_cpu"] = Median(cpu_ratio);
    state.counters["html5_over_classic_wall"] = Median(wall_ratio);
  }
};

void BM_Pair(benchmark::State& state) {
  const bench::GeneratedSite site = bench::BenchSite(
      bench::BenchSpec(static_cast<std::size_t>(state.range(0)), bench::LinkOrder::Random));
  const auto workers = static_cast<unsigned>(state.range(1));
  const std::string base = site.Directory + "/";
  std::size_t classic_links = 0;
  std::size_t html5_links = 0;
  const auto classic = [&] {
    SiteMap map;
    map.BaseDir = base;
    SiteCrawl(map, Home(site), nullptr);
    classic_links = map.LinkCount;
  };
  const auto html5 = [&] {
    SiteMap map;
    map.BaseDir = base;
    Html5LinkSource source(workers);
    // The threads read these small pages ahead too, which veltrane-map's do not.
    source.ReadAheadFromPageBytes(0);
    SiteCrawlOptions options;
    options.Links = &source;
    SiteCrawl(map, Home(site), nullptr, options);
    html5_links = map.LinkCount;
  };
  classic();  // the page cache holds the site from here on
  Medians medians;
  for (auto _ : state) {
    const Use a = Timed(classic);
    const Use b = Timed(html5);
    medians.Add(a, b);
    state.SetIterationTime(b.Wall);
  }
  if (classic_links != html5_links) state.SkipWithError("the two crawls found different links");
  medians.Report(state);
  state.counters["links"] = static_cast<double>(html5_links);
}
BENCHMARK(BM_Pair)
    ->ArgNames({"pages", "workers"})
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 4, 8}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string OldMapProgram() {
  const char* old = std::getenv("VELTRANE_OLD_MAP_PROGRAM");
  return old != nullptr ? old : "";
}

void BM_Process(benchmark::State& state) {
  const bench::GeneratedSite site = bench::BenchSite(
      bench::BenchSpec(static_cast<std::size_t>(state.range(0)), bench::LinkOrder::Random));
  const std::vector<std::string> classic = {VELTRANE_MAP_PROGRAM, "--quiet", "--no-map",
                                            site.Directory};
  std::vector<std::string> html5 = classic;
  html5.insert(html5.begin() + 1, "--html5");
  std::vector<std::string> old = html5;
  old[0] = OldMapProgram();
  bench::RunChild(classic);
  Medians medians;
  std::vector<double> old_wall, old_cpu;
  for (auto _ : state) {
    const bench::ChildUse a = bench::RunChild(classic);
    const bench::ChildUse b = bench::RunChild(html5);
    if (a.ExitStatus != 0 || b.ExitStatus != 0) state.SkipWithError("a run did not succeed");
    medians.Add({a.WallSeconds, a.CpuSeconds}, {b.WallSeconds, b.CpuSeconds});
    if (!old[0].empty()) {
      const bench::ChildUse c = bench::RunChild(old);
      old_wall.push_back(c.WallSeconds);
      old_cpu.push_back(c.CpuSeconds);
    }
    state.SetIterationTime(b.WallSeconds);
  }
  medians.Report(state);
  if (!old_wall.empty()) {
    state.counters["old_html5_wall_ms"] = Median(old_wall) * 1e3;
    state.counters["old_html5_cpu_ms"] = Median(old_cpu) * 1e3;
  }
}
BENCHMARK(BM_Process)
    ->ArgName("pages")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

struct DocSite {
  const char* Directory;
  const char* Home;
};

// The documentation sites Debian's packages install, each with its home page.
const DocSite kDocSites[] = {
    {"/usr/share/doc/python3.11/html", "index.html"},
    {"/usr/share/cppreference/doc/html", "en/index.html"},
    {"/usr/share/doc/erlang-doc", "doc/index.html"},
};

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void BM_DocSite(benchmark::State& state) {
  const DocSite& site = kDocSites[state.range(0)];
  const std::string home = std::string(site.Directory) + "/" + site.Home;
  if (!IsFile(home)) {
    state.SkipWithError(("no " + home).c_str());
    return;
  }
  state.SetLabel(site.Directory);
  const std::vector<std::string> html5 = {
      VELTRANE_MAP_PROGRAM, "--quiet", "--no-map", "--html5", "--home", site.Home, site.Directory};
  std::vector<std::string> old = html5;
  old[0] = OldMapProgram();
  std::vector<std::string> alone = html5;
  alone.insert(alone.begin() + 1, {"--parse-ahead", "0"});
  const std::vector<std::string> linkchecker = {
      "/usr/bin/linkchecker", "--no-status", "--no-warnings", "-o", "none", "file://" + home};
  bench::RunChild(html5);
  std::vector<double> wall, cpu, alone_wall, alone_cpu, old_wall, old_cpu, checker_wall,
      checker_cpu;
  for (auto _ : state) {
    const bench::ChildUse a = bench::RunChild(html5);
    wall.push_back(a.WallSeconds);
    cpu.push_back(a.CpuSeconds);
    const bench::ChildUse one = bench::RunChild(alone);
    alone_wall.push_back(one.WallSeconds);
    alone_cpu.push_back(one.CpuSeconds);
    if (!old[0].empty()) {
      const bench::ChildUse b = bench::RunChild(old);
      old_wall.push_back(b.WallSeconds);
      old_cpu.push_back(b.CpuSeconds);
    }
    state.SetIterationTime(a.WallSeconds);
  }
  // LinkChecker takes minutes on the larger sites: one run.
  if (IsFile(linkchecker[0])) {
    const bench::ChildUse c = bench::RunChild(linkchecker);
    checker_wall.push_back(c.WallSeconds);
    checker_cpu.push_back(c.CpuSeconds);
  }
  state.counters["html5_wall_ms"] = Median(wall) * 1e3;
  state.counters["html5_cpu_ms"] = Median(cpu) * 1e3;
  state.counters["alone_wall_ms"] = Median(alone_wall) * 1e3;
  state.counters["alone_cpu_ms"] = Median(alone_cpu) * 1e3;
  state.counters["alone_over_default_wall"] = Median(alone_wall) / Median(wall);
  if (!old_wall.empty()) {
    state.counters["old_html5_wall_ms"] = Median(old_wall) * 1e3;
    state.counters["old_html5_cpu_ms"] = Median(old_cpu) * 1e3;
    state.counters["old_over_new_wall"] = Median(old_wall) / Median(wall);
  }
  if (!checker_wall.empty()) {
    state.counters["linkchecker_wall_ms"] = Median(checker_wall) * 1e3;
    state.counters["linkchecker_cpu_ms"] = Median(checker_cpu) * 1e3;
  }
}
BENCHMARK(BM_DocSite)
    ->ArgName("site")
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
