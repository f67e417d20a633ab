#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace veltrane::testing {

// The process's resident size in kilobytes (VmRSS of /proc/self/status); 0 when
// it cannot be read. Memory the allocator holds free is given back to the
// system first where it can be, so that the figure follows what is in use.
inline std::int64_t ResidentKilobytes() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      std::int64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  return 0;
}

}  // namespace veltrane::testing
