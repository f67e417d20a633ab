#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "crawl/crawl_progress.h"
#include "model/base_dir.h"
#include "model/cancel_requested.h"
#include "model/str255.h"
// Shared with the link scanner's fuzz target.
#include "../../fuzz/page_in_memory.h"
#include "common/scratch_directory.h"

namespace veltrane::testing {

using fuzz::MemoryPage;

// A scratch directory that holds a site.
class TempSite : public ScratchDirectory {
 public:
  TempSite() : ScratchDirectory("veltrane-site") {}
  // The base directory as the New Map command forms it: with a final backslash.
  std::string BaseDir() const { return FormBaseDir(Root().string()); }
};

// What a fake progress window saw.
struct ProgressLog {
  std::vector<std::string> home_paths;  // what the factory was given
  std::vector<std::string> statuses;
  int invalidations = 0;
  long pumps = 0;
  int destroyed = 0;
  // CancelRequested is set by the pump call with this number (1 = the first); 0: never.
  long cancel_at_pump = 0;
};

// A progress window that records its calls and can press Cancel after some pumps.
class FakeProgress : public CrawlProgress {
 public:
  explicit FakeProgress(ProgressLog& log) : log_(log) {}
  ~FakeProgress() override { ++log_.destroyed; }
  void SetStatus(const Str255& path) override { log_.statuses.push_back(path.ToString()); }
  void InvalidateStatus() override { ++log_.invalidations; }
  void PumpMessages() override {
    ++log_.pumps;
    if (log_.cancel_at_pump != 0 && log_.pumps == log_.cancel_at_pump) CancelRequested = true;
  }

 private:
  ProgressLog& log_;
};

inline CrawlProgressFactory FakeProgressFactory(ProgressLog& log) {
  return [&log](const Str255& home_path) {
    log.home_paths.push_back(home_path.ToString());
    return std::make_unique<FakeProgress>(log);
  };
}

// Installs a fake progress window as ActiveProgressWindow for the scope.
class ScopedFakeProgress {
 public:
  explicit ScopedFakeProgress(ProgressLog& log) : progress_(log) {
    ActiveProgressWindow = &progress_;
  }
  ~ScopedFakeProgress() { ActiveProgressWindow = nullptr; }

 private:
  FakeProgress progress_;
};

// The number of file descriptors this process holds open on files, not counting a
// directory held only as the place where names are looked up (opened with O_PATH).
inline int OpenDescriptorCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_PATH) == 0) ++count;
  }
  return count;
}

}  // namespace veltrane::testing
