/*
 * Sums the heap's in-use arena bytes and its mmapped blocks.
 */
#include "heap_in_use.h"

#include <malloc.h>

namespace veltrane::bench {

std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace veltrane::bench
