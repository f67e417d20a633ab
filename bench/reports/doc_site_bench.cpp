// The HTML5 crawl of a real documentation site, with 0, 2, 4, 8 and 16 threads parsing
// ahead and with the number veltrane-map takes, beside LinkChecker checking the same
// site in the same run. The site is VELTRANE_DOC_SITE (a directory whose home page is
// index.html), by default the Python documentation that python3.11-doc installs; a
// benchmark whose site or program is not there is skipped. Compare, in one run:
//   Html5Crawl/workers:N    against Html5Crawl/workers:0   (wall time)
//   LinkChecker             against Html5CrawlAsVeltraneMap (wall time)

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "html5/parse_ahead_workers.h"

extern char** environ;

namespace veltrane {
namespace {

std::string SiteDirectory() {
  const char* given = std::getenv("VELTRANE_DOC_SITE");
  return given != nullptr ? given : "/usr/share/doc/python3.11/html";
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first directory of PATH that holds `program`, joined with it; empty when none does.
std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (IsFile(dir + "/" + program)) return dir + "/" + program;
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return "";
}

void Html5Crawl(benchmark::State& state, unsigned workers) {
  const std::string site = SiteDirectory();
  if (!IsFile(site + "/index.html")) {
    state.SkipWithError("no documentation site: set VELTRANE_DOC_SITE");
    return;
  }
  LinkAddress home;
  home.Scheme = "http";
  home.Path = "index.html";
  std::int64_t links = 0;
  std::size_t pages = 0;
  for (auto _ : state) {
    SiteMap map;
    map.BaseDir = site + "/";
    Html5LinkSource source(workers);
    SiteCrawlOptions options;
    options.IndexFiles = {"index.html", "index.htm"};
    options.Links = &source;
    SiteCrawl(map, home, nullptr, options);
    links = map.LinkCount;
    pages = map.Visited.Size();
  }
  state.counters["links"] = static_cast<double>(links);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["workers"] = workers;
}

void BM_Html5Crawl(benchmark::State& state) {
  Html5Crawl(state, static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_Html5Crawl)
    ->ArgName("workers")
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_Html5CrawlAsVeltraneMap(benchmark::State& state) {
  Html5Crawl(state, DefaultParseAheadWorkers());
}
BENCHMARK(BM_Html5CrawlAsVeltraneMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// LinkChecker with its defaults (recursion through the site's own links, its own
// threads), reporting nothing: what it costs to check the site.
void BM_LinkChecker(benchmark::State& state) {
  const std::string site = SiteDirectory();
  const std::string program = FindProgram("linkchecker");
  if (program.empty() || !IsFile(site + "/index.html")) {
    state.SkipWithError("no linkchecker, or no documentation site");
    return;
  }
  std::vector<std::string> args = {program, "--no-status", "-o", "none",
                                   "file://" + site + "/index.html"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("linkchecker did not start");
      return;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}
BENCHMARK(BM_LinkChecker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
