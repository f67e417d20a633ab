#include "model/node_arena.h"

#include <algorithm>
#include <new>

#include "model/system_block.h"

namespace veltrane {

NodeArena::~NodeArena() {
  for (const Block& block : blocks_) {
    for (std::size_t i = 0; i < block.Used; ++i) block.Nodes[i].~LinkNode();
    if (block.Mapped) {
      UnmapSystemBlock(block.Nodes);
    } else {
      ::operator delete(block.Nodes);
    }
  }
}

std::size_t NodeArena::MappedBytes() const {
  std::size_t bytes = 0;
  for (const Block& block : blocks_) bytes += block.Mapped ? kSystemBlockBytes : 0;
  return bytes;
}

void NodeArena::AddBlock() {
  blocks_.reserve(blocks_.size() + 1);
  const std::size_t last = blocks_.empty() ? 0 : blocks_.back().Capacity;
  if (last < kLargestHeapBlock) {
    const std::size_t capacity = last == 0 ? kFirstBlock : std::min(last * 2, kLargestHeapBlock);
    auto* nodes = static_cast<LinkNode*>(::operator new(capacity * sizeof(LinkNode)));
    blocks_.push_back(Block{nodes, capacity, 0, false});
    return;
  }
  void* mapped = MapSystemBlock();
  if (mapped == nullptr) throw std::bad_alloc();
  blocks_.push_back(
      Block{static_cast<LinkNode*>(mapped), kSystemBlockBytes / sizeof(LinkNode), 0, true});
}

}  // namespace veltrane
