#pragma once

#include <cstddef>
#include <vector>

#include "model/link_address.h"
#include "model/link_node.h"
#include "model/text_pool.h"

namespace veltrane {

// Holds the nodes of one map in blocks that grow with the map, so that adding a node
// seldom asks for memory and never moves a node. The first blocks come from the heap
// and double from a few nodes; a map that outgrows them takes blocks of 2 MB from the
// system, each made present in one call. The hosts and schemes of the nodes are kept
// once each, in the arena's pools. Releasing the arena destroys every node in one
// pass, without recursion.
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
    LinkNode* node = new (block.Nodes + block.Used)
        LinkNode(address, hosts_.Share(address.Host), schemes_.Share(address.Scheme));
    ++block.Used;
    return *node;
  }

  // The bytes of the blocks taken from the system rather than from the heap.
  std::size_t MappedBytes() const;

 private:
  static constexpr std::size_t kFirstBlock = 16;
  // Heap blocks double up to this many nodes.
  static constexpr std::size_t kLargestHeapBlock = 4096;

  struct Block {
    LinkNode* Nodes;
    std::size_t Capacity;
    std::size_t Used;
    bool Mapped;  // a block of the system's, not of the heap
  };

  void AddBlock();

  std::vector<Block> blocks_;
  TextPool hosts_;
  TextPool schemes_;
};

}  // namespace veltrane
