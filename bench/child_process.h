#pragma once

#include <string>
#include <vector>

namespace veltrane::bench {

// What a finished child process used, as the system accounts it (wait4).
struct ChildUse {
  double CpuSeconds = -1;  // user and system time; -1 when it could not be started
  double UserSeconds = -1;
  double SystemSeconds = -1;
  double WallSeconds = -1;  // from just before the start to the end of the wait
  long PeakRssKb = -1;      // the largest resident set the child had
  int ExitStatus = -1;
};

// Runs `argv` (the program first) as a child process with its standard output and
// error thrown away, waits for it, and tells what it used.
ChildUse RunChild(const std::vector<std::string>& argv);

// Keeps this thread, and the children it starts, on `cores` processors while it
// lives: those named in $VELTRANE_BENCH_CPUS ("3,4"), else the first of those this
// thread may use. With 0 cores, or fewer usable than asked, it changes nothing
// (Pinned() tells).
class CorePin {
 public:
  explicit CorePin(int cores);
  CorePin(const CorePin&) = delete;
  CorePin& operator=(const CorePin&) = delete;
  ~CorePin();

  bool Pinned() const { return pinned_; }

 private:
  bool pinned_ = false;
  std::vector<unsigned char> saved_;  // the cpu_set_t in force before
};

}  // namespace veltrane::bench
