/*
 * Runs the offsite check on its own thread while the caller polls progress, waits in short steps
 * and finally takes the results. The mutex covers progress_, results_ and done_; cancelling goes
 * through cancel_, which the check polls.
 */
#include "ui/new_map/offsite_check_thread.h"

#include <utility>

namespace veltrane {

OffsiteCheckThread::OffsiteCheckThread(OffsiteCheckSettings settings, OffsiteCheckPlan plan,
                                       std::string program)
    : settings_(std::move(settings)), plan_(std::move(plan)), program_(std::move(program)) {
  // Set before the thread starts, so no lock is needed yet.
  progress_.All = plan_.Urls.size();
  thread_ = std::thread([this] { Run(); });
}

OffsiteCheckThread::~OffsiteCheckThread() {
  // Cancelling first keeps the join from waiting for the whole check.
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void OffsiteCheckThread::Run() {
  std::vector<OffsiteResult> results = RunOffsiteCheck(
      settings_, program_, plan_, [this] { return cancel_.load(); },
      [this](const OffsiteCheckProgress& progress) {
        const std::lock_guard<std::mutex> lock(mutex_);
        progress_ = progress;
      });
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    results_ = std::move(results);
    progress_.HostsBusy = 0;
    // Set under the same lock as the results, so whoever sees done_ also finds them complete.
    done_ = true;
  }
  ended_.notify_all();
}

bool OffsiteCheckThread::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, time, [this] { return done_; });
}

OffsiteCheckProgress OffsiteCheckThread::Progress() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return progress_;
}

std::vector<OffsiteResult> OffsiteCheckThread::TakeResults() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!done_) return {};
  return std::move(results_);
}

}  // namespace veltrane
