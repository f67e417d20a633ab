// Crawls a small site made on disk from the input (see fuzz_site.h) as --html5 reads
// it, once with every page read on the crawl's own thread and once with two threads
// reading the pages ahead (whatever their size), Cancel pressed at the same pump in
// both, and checks that the two maps are the same: every node with its depth, kinds,
// line, letter-case mark and path, the counters and the offsite addresses kept.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crawl/crawl_progress.h"
#include "crawl/site_crawl.h"
#include "fuzz_site.h"
#include "html5/html5_index_files.h"
#include "html5/html5_link_source.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "model/tree_walk.h"

namespace veltrane::fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "html5 read ahead: %s\n", what);
  std::abort();
}

// The site's directory, made empty for each input.
const std::string& FreshSite() {
  static const std::string root = [] {
    std::string pattern = (fs::temp_directory_path() / "veltrane-fuzz-ahead-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no temporary directory");
    return pattern;
  }();
  static const std::string site = root + "/site";
  std::error_code ignored;
  fs::remove_all(site, ignored);
  if (::mkdir(site.c_str(), 0755) != 0) Fail("cannot make the site directory");
  return site;
}

// A progress window that presses Cancel at the chosen pump.
class CancellingProgress : public CrawlProgress {
 public:
  explicit CancellingProgress(long cancel_at_pump) : cancel_at_pump_(cancel_at_pump) {}
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override {
    if (++pumps_ == cancel_at_pump_) CancelRequested = true;
  }

 private:
  long cancel_at_pump_;
  long pumps_ = 0;
};

// The whole address kept for `node`; empty when none is.
std::string OffsiteAddressOf(const SiteMap& map, const LinkNode& node) {
  const std::uint32_t id = map.OffsiteUrls.IdOf(node);
  return id == OffsiteAddresses::kNone ? std::string() : map.OffsiteUrls.Address(id);
}

// The pump at which Cancel is pressed when the input names none or a later one. A
// site whose pages link to themselves through a symbolic link to their own directory
// ("self/self/a.htm" in a.htm beside "self -> .") is read under each new name until
// the names reach their 255 bytes, doubling at each step where a page has two such
// links; the crawl with threads is held against the one without as far as here.
constexpr long kLastPump = 1000;

// The map of the crawl of `site` in `dir` with `workers` threads reading ahead, as text.
std::string Crawled(const FuzzSite& site, const std::string& dir, unsigned workers) {
  SiteMap map;
  map.BaseDir = dir + "\\";
  LinkAddress home;
  home.Host = site.Host;
  home.Scheme = site.Scheme;
  home.Path = site.Home;
  Html5LinkSource source(workers);
  source.ReadAheadFromPageBytes(0);
  SiteCrawlOptions options;
  options.Links = &source;
  options.IndexFiles = site.IndexFilesGiven ? site.IndexFiles : Html5IndexFiles();
  options.KeepOffsiteAddresses = true;
  const long cancel_at_pump = site.CancelPumpAtMost(kLastPump);
  SiteCrawl(
      map, home,
      [cancel_at_pump](const Str255&) {
        return std::make_unique<CancellingProgress>(cancel_at_pump);
      },
      options);
  std::string text = CancelRequested ? "cancelled\n" : "";
  CancelRequested = false;
  for (const WalkStop& stop : TreeWalk(map)) {
    const LinkNode& node = *stop.Node;
    text += std::to_string(stop.Depth) + (node.Exists ? " " : " missing ") +
            (node.Circular ? "circular " : "") + (node.Offsite ? "offsite " : "") +
            (node.FoundIgnoringCase ? "case " : "") + (map.IsExcluded(node) ? "excluded " : "") +
            std::to_string(node.Line) + " " + node.Scheme.ToString() + " " + node.Host.ToString() +
            " " + node.Path.ToString() + " " + OffsiteAddressOf(map, node) + "\n";
  }
  return text + std::to_string(map.LinkCount) + " " + std::to_string(map.MissingCount) + " " +
         std::to_string(map.CircularCount) + " " + std::to_string(map.OffsiteCount) + "\n";
}

}  // namespace
}  // namespace veltrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane::fuzz;
  const FuzzSite site =
      FuzzSite::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string& dir = FreshSite();
  site.Make(dir);
  const std::string alone = Crawled(site, dir, 0);
  if (Crawled(site, dir, 2) != alone) Fail("the map differs with threads reading ahead");
  return 0;
}
