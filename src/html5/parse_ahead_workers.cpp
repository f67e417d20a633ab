/*
 * Counts the processors this process may run on, or asks the standard library when the mask cannot
 * be read.
 */
#include "html5/parse_ahead_workers.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace veltrane {

unsigned DefaultParseAheadWorkers() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  unsigned processors = 0;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  } else {
    processors = std::thread::hardware_concurrency();
  }
  if (processors < 2) return 0;
  // 2 processors give 2, 6 give 5, 16 give 8.
  return std::clamp(processors - 1, 2u, 8u);
}

}  // namespace veltrane
