#pragma once

#include <cstddef>

namespace veltrane {

// The size of a block of memory taken from the system for many small records.
constexpr std::size_t kSystemBlockBytes = std::size_t{2} << 20;
// A system block starts at a multiple of this many bytes.
constexpr std::size_t kSystemBlockAlignment = std::size_t{64} << 10;

// A zero-filled block of kSystemBlockBytes, starting at a multiple of
// kSystemBlockAlignment, whose pages are all made present at once, in one call, rather
// than one fault at a time as records are first written; null when no memory is left.
// The system's own setting decides whether huge pages back it: where they must be
// fetched from the host afresh, as on some virtual machines, asking for them costs
// several times what it saves.
void* MapSystemBlock();

// Gives back a block of MapSystemBlock.
void UnmapSystemBlock(void* block);

}  // namespace veltrane
