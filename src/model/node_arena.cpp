#include "node_arena.h"

#include <algorithm>
#include <new>

namespace veltrane {

NodeArena::~NodeArena() {
  for (const Block& block : blocks_) {
    for (std::size_t i = 0; i < block.Used; ++i) block.Nodes[i].~LinkNode();
    ::operator delete(block.Nodes);
  }
}

void NodeArena::AddBlock() {
  const std::size_t capacity =
      blocks_.empty() ? kFirstBlock : std::min(blocks_.back().Capacity * 2, kLargestBlock);
  blocks_.reserve(blocks_.size() + 1);
  auto* nodes = static_cast<LinkNode*>(::operator new(capacity * sizeof(LinkNode)));
  blocks_.push_back(Block{nodes, capacity, 0});
}

}  // namespace veltrane
