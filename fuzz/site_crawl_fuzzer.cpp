// Crawls a small site made on disk from the input (see fuzz_site.h), Cancel
// pressed at a byte the input chooses, and checks what must hold after any crawl:
// the counters match the flags of the tree, no node has two kinds, the progress
// window was made once and destroyed, every file opened was closed, nothing above
// the site's directory was opened, and the map can be written and saved.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "crawl/crawl_progress.h"
#include "crawl/directory_index.h"
#include "crawl/site_crawl.h"
#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"
#include "fuzz_site.h"
#include "mapfile/map_file_writer.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "model/tree_walk.h"

namespace veltrane::fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "site crawl: %s\n", what);
  std::abort();
}

// A directory that holds the site and, beside it, pages the crawl must never open;
// an inotify watch on it sees every file opened there.
class Workspace {
 public:
  Workspace() {
    std::string pattern = (fs::temp_directory_path() / "veltrane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no temporary directory");
    root_ = pattern;
    site_ = root_ + "/site";
    for (const char* name : {"secret.htm", "SECRET.HTM", "Secret.htm"}) {
      std::FILE* file = std::fopen((root_ + "/" + name).c_str(), "w");
      if (file == nullptr) Fail("cannot make the outside page");
      std::fputs("<A HREF=\"outside.htm\">", file);
      std::fclose(file);
    }
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || ::inotify_add_watch(watch_, root_.c_str(), IN_OPEN) < 0) {
      Fail("no inotify watch");
    }
  }
  ~Workspace() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // An empty site directory.
  const std::string& FreshSite() {
    std::error_code ignored;
    fs::remove_all(site_, ignored);
    if (::mkdir(site_.c_str(), 0755) != 0) Fail("cannot make the site directory");
    Drain();
    return site_;
  }
  std::string MapFile() const { return root_ + "/map.txt"; }

  // True when a file beside the site (not the site's directory itself) was opened
  // since the last call.
  bool OpenedOutside() {
    bool outside = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(watch_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string(event->name) != "site") outside = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return outside;
  }

 private:
  void Drain() { (void)OpenedOutside(); }

  std::string root_;
  std::string site_;
  int watch_ = -1;
};

Workspace& TheWorkspace() {
  static Workspace workspace;
  return workspace;
}

int OpenDescriptors() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

struct ProgressLog {
  int made = 0;
  int destroyed = 0;
  long pumps = 0;
};

// The pump (a byte read at a page's top level) at which Cancel is pressed when the
// input names none or a later one. A site whose pages link to themselves through a
// symbolic link to their own directory ("self/self/a.htm" in a.htm beside
// "self -> .") is read under each new name until the names reach their 255 bytes,
// doubling at each step where a page has two such links; it is checked this far.
constexpr long kLastPump = 1000000;

// A progress window that presses Cancel at the chosen pump.
class CancellingProgress : public CrawlProgress {
 public:
  CancellingProgress(ProgressLog& log, long cancel_at_pump)
      : log_(log), cancel_at_pump_(cancel_at_pump) {}
  ~CancellingProgress() override { ++log_.destroyed; }
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override {
    if (ActiveProgressWindow != this) Fail("pumped while not the active progress window");
    if (++log_.pumps == cancel_at_pump_) CancelRequested = true;
  }

 private:
  ProgressLog& log_;
  long cancel_at_pump_;
};

// A key as the visited index compares it: a to z taken as A to Z.
std::string Folded(std::string_view key) {
  std::string folded(key);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

// The keys of the visited index, folded, read once from its tree (a search of the
// unbalanced tree can take as many steps as it has entries).
std::unordered_set<std::string> VisitedKeys(const SiteMap& map) {
  std::unordered_set<std::string> keys;
  std::vector<const VisitedEntry*> pending;
  if (map.Visited.RootEntry != nullptr) pending.push_back(map.Visited.RootEntry);
  while (!pending.empty()) {
    const VisitedEntry* entry = pending.back();
    pending.pop_back();
    keys.insert(Folded(entry->Key.View()));
    if (entry->Left != nullptr) pending.push_back(entry->Left);
    if (entry->Right != nullptr) pending.push_back(entry->Right);
  }
  return keys;
}

// Whether the circular `node`'s page is in the index: under its Path, or as the
// index page of the directory it names.
bool CircularPageIndexed(const SiteMap& map, const std::unordered_set<std::string>& keys,
                         const LinkNode& node, const std::vector<std::string>& index_files) {
  // A page is indexed by its path without fragment and query.
  const std::string_view path = node.Path.View();
  if (keys.count(Folded(path.substr(0, path.find_first_of("#?")))) > 0) return true;
  const SiteFileName name(map.FileBaseDir(), node.Path.View());
  for (const std::string& index : index_files) {
    if (keys.count(Folded(IndexPagePath(name.BelowBase(), index).View())) > 0) return true;
  }
  return false;
}

using DirectoryId = std::pair<dev_t, ino_t>;

// The directory `node` names, found as the crawl finds it (letter case ignored
// where the exact name is not there); false when it names none.
bool DirectoryOf(const SiteMap& map, const LinkNode& node, SiteFileOpener& opener,
                 DirectoryId& id) {
  const SiteFileName name(map.FileBaseDir(), node.Path.View());
  struct stat info;
  if (::stat(name.Text().c_str(), &info) != 0) {
    const std::string matched = opener.MatchIgnoringCase(name);
    if (matched.empty() || ::stat(matched.c_str(), &info) != 0) return false;
  }
  if (!S_ISDIR(info.st_mode)) return false;
  id = {info.st_dev, info.st_ino};
  return true;
}

// The directories named by the nodes on the path from the root to the node the walk
// is at, with how many of them name each.
class DirectoriesAbove {
 public:
  // Moves to a node at `depth`: the directories of nodes at that depth or deeper go.
  void MoveTo(std::int32_t depth) {
    while (!path_.empty() && path_.back().first >= depth) {
      const auto it = counts_.find(path_.back().second);
      if (--it->second == 0) counts_.erase(it);
      path_.pop_back();
    }
  }
  void Add(std::int32_t depth, const DirectoryId& id) {
    path_.emplace_back(depth, id);
    ++counts_[id];
  }
  bool Holds(const DirectoryId& id) const { return counts_.count(id) > 0; }

 private:
  struct Hash {
    std::size_t operator()(const DirectoryId& id) const {
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.second) * 31u + id.first);
    }
  };
  std::vector<std::pair<std::int32_t, DirectoryId>> path_;
  std::unordered_map<DirectoryId, int, Hash> counts_;
};

// Walks the finished tree and holds its flags against the counters, and the const
// walk of its readers against the Cursor walk, stop by stop. Each node is looked at
// once, the index read once: the check takes time in step with the tree.
void CheckTree(SiteMap& map, bool cancelled, const std::vector<std::string>& index_files) {
  if (!cancelled && (map.Cursor != map.Root || map.Depth != 0)) {
    Fail("a finished crawl ends on the root");
  }
  std::int32_t nodes = 0, missing = 0, circular = 0, offsite = 0;
  const std::unordered_set<std::string> keys = VisitedKeys(map);
  SiteFileOpener opener;
  DirectoriesAbove above;
  const TreeWalk readers_walk(map);
  TreeWalk::Iterator stop = readers_walk.begin();
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    const bool last = map.Depth == 0 || node.Next == nullptr;
    if (stop == readers_walk.end() || stop->Node != &node || stop->Depth != map.Depth ||
        stop->IsLast != last) {
      Fail("the const walk differs from the Cursor walk");
    }
    ++stop;
    ++nodes;
    const int kinds = (!node.Exists) + node.Circular + node.Offsite;
    if (kinds > 1) Fail("a node of two kinds");
    missing += !node.Exists;
    circular += node.Circular;
    offsite += node.Offsite;
    if (map.Cursor != map.Root && node.Offsite != (node.Host != map.SiteHost)) {
      Fail("offsite flag does not follow the host");
    }
    // A directory is read as an index page once on each path from the root: met
    // again below itself (through a symbolic link) it is circular.
    DirectoryId dir;
    const bool names_dir =
        !index_files.empty() && node.Exists && !node.Offsite && DirectoryOf(map, node, opener, dir);
    above.MoveTo(map.Depth);
    if (node.Circular && !CircularPageIndexed(map, keys, node, index_files) &&
        !(names_dir && above.Holds(dir))) {
      Fail("circular page not indexed");
    }
    if (names_dir && !node.Circular) above.Add(map.Depth, dir);
  } while (map.WalkStep());
  if (stop != readers_walk.end()) Fail("the const walk goes on past the Cursor walk");
  if (nodes != map.LinkCount || missing != map.MissingCount || circular != map.CircularCount ||
      offsite != map.OffsiteCount) {
    Fail("counters differ from the tree");
  }
}

}  // namespace
}  // namespace veltrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  using namespace veltrane::fuzz;
  const FuzzSite site =
      FuzzSite::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  Workspace& workspace = TheWorkspace();
  const std::string& dir = workspace.FreshSite();
  site.Make(dir);

  const int descriptors = OpenDescriptors();
  {
    SiteMap map;
    map.BaseDir = dir + "\\";
    LinkAddress home;
    home.Host = site.Host;
    home.Scheme = site.Scheme;
    home.Path = site.Home;
    ProgressLog log;
    const long cancel_at_pump = site.CancelPumpAtMost(kLastPump);
    // The input's own list of index files where it gives one the program takes, else
    // half the inputs have directories read as index pages.
    SiteCrawlOptions options;
    if (site.IndexFilesGiven) {
      options.IndexFiles = site.IndexFiles;
    } else if (size % 2 == 1) {
      options.IndexFiles = {"index.htm", "a.htm"};
    }
    SiteCrawl(
        map, home,
        [&log, cancel_at_pump](const Str255&) {
          ++log.made;
          return std::make_unique<CancellingProgress>(log, cancel_at_pump);
        },
        options);
    if (log.made != 1 || log.destroyed != 1 || ActiveProgressWindow != nullptr) {
      Fail("the progress window was not made once and destroyed");
    }
    if (OpenDescriptors() != descriptors) Fail("a file was left open");
    if (workspace.OpenedOutside()) Fail("a file above the site's directory was opened");
    const bool cancelled = CancelRequested;
    if (cancelled != (cancel_at_pump != 0 && log.pumps >= cancel_at_pump)) {
      Fail("CancelRequested does not follow the Cancel button");
    }
    CheckTree(map, cancelled, options.IndexFiles);

    static const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    OutputBuffer out(null_fd);
    MapTextWriter(kTerminalStyle).Write(map, out);
    if (!out.Flush()) Fail("the map could not be written to /dev/null");
    if (!MapFileWriter(map, workspace.MapFile()).Saved()) Fail("the map file was not saved");
  }
  return 0;
}
