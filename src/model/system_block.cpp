/*
 * Gets an aligned block by reserving more address space than needed, cutting off both ends and
 * mapping usable memory over the middle.
 */
#include "model/system_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace veltrane {

void* MapSystemBlock() {
  // Room for an aligned block anywhere in it, then only the aligned block is kept and
  // made present.
  const std::size_t room = kSystemBlockBytes + kSystemBlockAlignment;
  void* reserved =
      ::mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(reserved);
  // Rounds up: a start of 0x11000 gives 0x20000, so 0xF000 bytes go from the front and 0x1000 from
  // the back.
  const std::uintptr_t aligned = (start + kSystemBlockAlignment - 1) & ~(kSystemBlockAlignment - 1);
  if (aligned > start) ::munmap(reserved, aligned - start);
  const std::uintptr_t end = aligned + kSystemBlockBytes;
  if (start + room > end) ::munmap(reinterpret_cast<void*>(end), start + room - end);
  // MAP_FIXED replaces what is mapped there, here the reservation still held, so the block lands
  // on the aligned address.
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;
#endif
  void* block = ::mmap(reinterpret_cast<void*>(aligned), kSystemBlockBytes, PROT_READ | PROT_WRITE,
                       flags, -1, 0);
  if (block == MAP_FAILED) {
    ::munmap(reinterpret_cast<void*>(aligned), kSystemBlockBytes);
    return nullptr;
  }
  return block;
}

void UnmapSystemBlock(void* block) { ::munmap(block, kSystemBlockBytes); }

}  // namespace veltrane
