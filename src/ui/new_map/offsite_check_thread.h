#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/offsite_result.h"
#include "net/offsite_check_run.h"

namespace veltrane {

// The check of a map's offsite addresses on a thread of its own, so that the window
// program goes on handling input while it asks. It is handed a copy of what it asks
// and hands its results back; it never sees the map. Cancel stops it at once: what
// was answered stays, the rest is unchecked ("cancelled"), as in veltrane-map.
class OffsiteCheckThread {
 public:
  // Starts the check of `plan` as `settings` say, the User-Agent naming `program`.
  OffsiteCheckThread(OffsiteCheckSettings settings, OffsiteCheckPlan plan, std::string program);
  // Cancels the check when it is still running and waits for its end.
  ~OffsiteCheckThread();
  OffsiteCheckThread(const OffsiteCheckThread&) = delete;
  OffsiteCheckThread& operator=(const OffsiteCheckThread&) = delete;

  // Asks the check to stop; it ends within a turn of its loop.
  void Cancel() { cancel_ = true; }
  // Waits at most `time` for the check to end; whether it has ended.
  bool WaitFor(std::chrono::milliseconds time);
  // How far the check has come (All is the number of addresses from the start).
  OffsiteCheckProgress Progress() const;
  const OffsiteCheckPlan& Plan() const { return plan_; }
  // The results, one for each address of the plan, once the check has ended; then
  // empty.
  std::vector<OffsiteResult> TakeResults();

 private:
  void Run();

  const OffsiteCheckSettings settings_;
  const OffsiteCheckPlan plan_;
  const std::string program_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  OffsiteCheckProgress progress_;
  std::vector<OffsiteResult> results_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace veltrane
