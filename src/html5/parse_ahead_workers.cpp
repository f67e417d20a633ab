/*
 * Sizes the parse-ahead thread pool by the core count, capped at kMostWorkers: 4 cores give 4, 16
 * give 8.
 */
#include "html5/parse_ahead_workers.h"

#include <algorithm>
#include <thread>

namespace veltrane {
namespace {

constexpr unsigned kMostWorkers = 8;

}  // namespace

unsigned DefaultParseAheadWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return kMostWorkers;  // not known
  return std::min(cores, kMostWorkers);
}

}  // namespace veltrane
