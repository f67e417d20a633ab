#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/link_address.h"
#include "model/link_node.h"
#include "model/text_pool.h"

namespace veltrane {

// Holds the nodes of one map in units of 64 KB that grow with the map, so that adding a
// node seldom asks for memory and never moves a node, and their texts in three pools
// (hosts, schemes, paths), each distinct text once. A node is named by its number,
// 32 bits: its unit and its place in it. Every unit starts at a multiple of 64 KB with
// a word that names its arena, so that a node finds its arena, and through it the
// nodes and texts it names, from its own address. The first units come from the heap;
// a map that outgrows them takes blocks of 2 MB (32 units) from the system, each made
// present in one call. Releasing the arena destroys every node in one pass, without
// recursion. The paths are shared a batch at a time: a view of a new node's Path lasts
// until the arena makes some 64 more nodes.
class NodeArena {
 public:
  static constexpr std::size_t kUnitBytes = std::size_t{64} << 10;
  static constexpr std::uint32_t kNodesPerUnit = kUnitBytes / sizeof(LinkNode);

  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena();

  // A new node made from `address`; it stays where it is until the arena is released.
  LinkNode& Make(const LinkAddress& address) {
    if (free_ == kNodesPerUnit) AddUnit();
    if (paths_.StageFull()) SettlePaths();
    const TextPool::Ref path = paths_.Stage(address.Path.View());
    LinkNode* node = new (units_.back() + free_)
        LinkNode(hosts_.Share(address.Host.View()), schemes_.Share(address.Scheme.View()), path,
                 address.Line);
    ++free_;
    if (path != 0) staged_paths_[staged_count_++] = &node->Path.ref_;
    return *node;
  }

  // The node numbered `index` (not 0).
  LinkNode* At(std::uint32_t index) const {
    return units_[index / kNodesPerUnit] + index % kNodesPerUnit;
  }
  // The number of `node`, a node of this arena.
  static std::uint32_t IndexOf(const LinkNode* node) {
    const auto address = reinterpret_cast<std::uintptr_t>(node);
    const Unit* unit = UnitOf(node);
    return unit->Number * kNodesPerUnit +
           static_cast<std::uint32_t>((address & (kUnitBytes - 1)) / sizeof(LinkNode));
  }
  // The arena that holds the node (or the part of a node) at `part`.
  static const NodeArena& ArenaOf(const void* part) { return *UnitOf(part)->Arena; }

  const TextPool& Pool(NodeTextPool pool) const {
    return pool == NodeTextPool::Hosts ? hosts_ : pool == NodeTextPool::Schemes ? schemes_ : paths_;
  }

  // Shares the paths of the nodes made since they were last shared now, not when some
  // 64 more are made: each then has the mark of every node of an equal path.
  void SharePaths() { SettlePaths(); }

  // The byte its user keeps with the Path of `node` (TextPool::Mark): one for all
  // nodes of an equal path.
  std::uint8_t& PathMark(const LinkNode& node) { return paths_.Mark(node.Path.ref_); }
  // Asks memory for the Path of `node` and its mark ahead of their use.
  void PrefetchPath(const LinkNode& node) const { paths_.Prefetch(node.Path.ref_); }
  // The mark of the path text equal to `path`, the text kept now if it is new; and the
  // same without keeping it, nullptr when no node's settled path (nor any text kept
  // here) is equal to it.
  std::uint8_t& PathMarkOf(std::string_view path) { return paths_.Mark(paths_.Share(path)); }
  std::uint8_t* PathMarkIfKept(std::string_view path) { return paths_.MarkIfKept(path); }

  // The bytes of the blocks taken from the system rather than from the heap.
  std::size_t MappedBytes() const;

 private:
  // The first slot of each unit: which arena it belongs to and its number there.
  struct Unit {
    const NodeArena* Arena;
    std::uint32_t Number;
  };
  static_assert(sizeof(Unit) <= sizeof(LinkNode), "a unit's header takes one node's place");
  // Units taken from the heap before blocks are taken from the system.
  static constexpr std::size_t kHeapUnits = 4;

  static const Unit* UnitOf(const void* part) {
    return reinterpret_cast<const Unit*>(reinterpret_cast<std::uintptr_t>(part) &
                                         ~static_cast<std::uintptr_t>(kUnitBytes - 1));
  }
  void AddUnit();
  // Shares the paths staged so far (their nodes' references set to the shared texts).
  void SettlePaths();

  // The start of each unit, its header in place 0; units_[i] is unit i.
  std::vector<LinkNode*> units_;
  // Where the next node goes in the last unit; a full unit when there is none.
  std::uint32_t free_ = kNodesPerUnit;
  // The blocks of memory the units lie in, and whether each is the system's.
  struct Block {
    void* Memory;
    bool Mapped;
  };
  std::vector<Block> blocks_;
  // Units of the last system block not yet handed out.
  std::size_t block_units_left_ = 0;
  TextPool hosts_;
  TextPool schemes_;
  TextPool paths_;
  // The path references of the nodes made since the last SettlePaths whose paths are
  // staged, in order.
  std::uint32_t* staged_paths_[TextPool::kStageTexts];
  std::size_t staged_count_ = 0;
};

template <NodeTextPool kPool>
std::string_view NodeText<kPool>::View() const noexcept {
  return NodeArena::ArenaOf(this).Pool(kPool).View(ref_);
}

inline LinkNode* NodeLink::Get() const noexcept {
  return index_ == 0 ? nullptr : NodeArena::ArenaOf(this).At(index_);
}

inline NodeLink& NodeLink::operator=(LinkNode* node) noexcept {
  index_ = node == nullptr ? 0 : NodeArena::IndexOf(node);
  return *this;
}

}  // namespace veltrane
