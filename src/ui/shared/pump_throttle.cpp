/*
 * Clamps the two settings and spaces the true answers by time.
 */
#include "ui/shared/pump_throttle.h"

namespace veltrane {

PumpThrottle::PumpThrottle(const ProgressClock& clock, int calls_per_check, int interval_ms)
    : clock_(clock),
      calls_per_check_(calls_per_check < 1 ? 1 : calls_per_check),
      interval_ms_(interval_ms < 0 ? 0 : interval_ms) {}

bool PumpThrottle::ClockSaysDue() {
  const std::int64_t now = clock_.Milliseconds();
  // The interval runs from the last true answer: with 50 ms, readings at 100, 149 and 150 give
  // true, false and true.
  if (started_ && now - last_ms_ < interval_ms_) return false;
  started_ = true;
  last_ms_ = now;
  return true;
}

}  // namespace veltrane
