#pragma once

#include <cstddef>

namespace veltrane {

// The size of a block of memory taken from the system for many small records: that of
// one huge page on the usual machines.
constexpr std::size_t kHugeBlockBytes = std::size_t{2} << 20;

// A block of kHugeBlockBytes aligned to its size, zero-filled, with the system asked to
// back it with huge pages where it allows that; null when no memory is left.
void* MapHugeBlock();

// Gives back a block of MapHugeBlock.
void UnmapHugeBlock(void* block);

}  // namespace veltrane
