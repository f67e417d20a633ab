#pragma once

#include <cstddef>
#include <vector>

#include "link_address.h"
#include "link_node.h"

namespace veltrane {

// Holds the nodes of one map in blocks that grow with the map (to a few thousand
// nodes each), so that adding a node seldom asks the heap for memory and never moves
// a node. Releasing the arena destroys every node in one pass, without recursion.
class NodeArena {
 public:
  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena();

  // A new node made from `address`; it stays where it is until the arena is released.
  LinkNode& Make(const LinkAddress& address) {
    if (blocks_.empty() || blocks_.back().Used == blocks_.back().Capacity) AddBlock();
    Block& block = blocks_.back();
    LinkNode* node = new (block.Nodes + block.Used) LinkNode(address);
    ++block.Used;
    return *node;
  }

 private:
  static constexpr std::size_t kFirstBlock = 16;
  static constexpr std::size_t kLargestBlock = 4096;

  struct Block {
    LinkNode* Nodes;
    std::size_t Capacity;
    std::size_t Used;
  };

  void AddBlock();

  std::vector<Block> blocks_;
};

}  // namespace veltrane
