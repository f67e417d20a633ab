#include "model/system_block.h"

#include <sys/mman.h>

namespace veltrane {

void* MapSystemBlock() {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;
#endif
  void* block = ::mmap(nullptr, kSystemBlockBytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void UnmapSystemBlock(void* block) { ::munmap(block, kSystemBlockBytes); }

}  // namespace veltrane
