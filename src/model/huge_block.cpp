#include "huge_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace veltrane {

void* MapHugeBlock() {
  // Twice the size, so that an aligned block lies within; the rest is given back.
  const std::size_t span = 2 * kHugeBlockBytes;
  void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugeBlockBytes - 1) & ~(kHugeBlockBytes - 1);
  const std::size_t head = aligned - start;
  if (head > 0) ::munmap(mapped, head);
  const std::size_t tail = span - head - kHugeBlockBytes;
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + kHugeBlockBytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Refused where the system has no huge pages for this memory: small pages then.
  ::madvise(block, kHugeBlockBytes, MADV_HUGEPAGE);
  return block;
}

void UnmapHugeBlock(void* block) { ::munmap(block, kHugeBlockBytes); }

}  // namespace veltrane
