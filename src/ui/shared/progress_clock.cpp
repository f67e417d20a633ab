/*
 * Reads the local time of day for the second and the steady clock for the milliseconds, both
 * through one object that is built on the first call and shared afterwards.
 */
#include "ui/shared/progress_clock.h"

#include <chrono>
#include <ctime>

namespace veltrane {
namespace {

class SystemClock : public ProgressClock {
 public:
  int Second() const override {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_sec % 60;  // a leap second counts as 0
  }
  std::int64_t Milliseconds() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

ProgressClock& SystemProgressClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace veltrane
