#pragma once

#include <cstdint>

namespace veltrane {

// The clock the progress window reads: the time of day's second for the
// animation, and a steady millisecond count for spacing out event handling.
// Tests hand the window a fake one.
class ProgressClock {
 public:
  virtual ~ProgressClock() = default;
  // The second of the current minute, 0 to 59.
  virtual int Second() const = 0;
  // Milliseconds from an arbitrary start; never goes backwards.
  virtual std::int64_t Milliseconds() const = 0;
};

// The machine's clock: wall-clock seconds, steady milliseconds. Lives for the run.
ProgressClock& SystemProgressClock();

}  // namespace veltrane
