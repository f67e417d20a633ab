#pragma once

#include <cstddef>

namespace veltrane::bench {

// Bytes the C heap has handed out and not yet taken back, its own bookkeeping
// included (chunk headers, rounding): what a process really pays for its objects.
std::size_t HeapInUse();

}  // namespace veltrane::bench
