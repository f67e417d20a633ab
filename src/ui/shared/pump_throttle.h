#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/shared/progress_clock.h"

namespace veltrane {

// Decides, cheaply enough to be asked once per byte read, whether waiting
// events are due to be handled: it reads the clock only every `calls_per_check`
// calls and answers true at most once per `interval_ms` milliseconds. The first
// call that reads the clock is always due.
class PumpThrottle {
 public:
  PumpThrottle(const ProgressClock& clock, int calls_per_check, int interval_ms);

  bool Due() {
    if (++calls_ < calls_per_check_) return false;
    calls_ = 0;
    return ClockSaysDue();
  }

  // Counts up to `calls` calls at once that would not read the clock, and returns
  // how many it counted: the next call after them is one that reads it.
  std::size_t Skip(std::size_t calls) {
    const auto room = static_cast<std::size_t>(calls_per_check_ - 1 - calls_);
    const std::size_t skipped = calls < room ? calls : room;
    calls_ += static_cast<int>(skipped);
    return skipped;
  }

 private:
  bool ClockSaysDue();

  const ProgressClock& clock_;
  int calls_per_check_;
  int interval_ms_;
  int calls_ = 0;
  bool started_ = false;
  std::int64_t last_ms_ = 0;
};

}  // namespace veltrane
