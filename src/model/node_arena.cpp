/*
 * Grows the arena unit by unit and tears it down. AddUnit sets free_ to 1 in a fresh unit, Make
 * moves it up to kNodesPerUnit before asking for another, and the destructor relies on this to
 * tell which places hold nodes.
 */
#include "model/node_arena.h"

#include <cstdlib>
#include <new>

#include "model/system_block.h"

namespace veltrane {

static_assert(kSystemBlockBytes % NodeArena::kUnitBytes == 0 &&
                  kSystemBlockAlignment % NodeArena::kUnitBytes == 0,
              "a system block holds whole units");

NodeArena::~NodeArena() {
  for (std::size_t u = 0; u < units_.size(); ++u) {
    // Only the last unit can be partly filled; each earlier one has nodes in places 1 to 2047
    // (65536 / 32 = 2048 places).
    const std::uint32_t used = u + 1 == units_.size() ? free_ : kNodesPerUnit;
    // Place 0 is the unit's header.
    for (std::uint32_t i = 1; i < used; ++i) units_[u][i].~LinkNode();
  }
  for (const Block& block : blocks_) {
    if (block.Mapped) {
      UnmapSystemBlock(block.Memory);
    } else {
      std::free(block.Memory);
    }
  }
}

std::size_t NodeArena::MappedBytes() const {
  std::size_t bytes = 0;
  for (const Block& block : blocks_) bytes += block.Mapped ? kSystemBlockBytes : 0;
  return bytes;
}

void NodeArena::SettlePaths() {
  paths_.Settle(staged_paths_, staged_count_);
  staged_count_ = 0;
}

void NodeArena::AddUnit() {
  // Room is reserved first, so that neither push_back below can throw and lose the new memory.
  units_.reserve(units_.size() + 1);
  blocks_.reserve(blocks_.size() + 1);
  char* memory = nullptr;
  if (block_units_left_ > 0) {
    // Units of one system block lie side by side, so the next starts 64 KB after the last.
    memory = reinterpret_cast<char*>(units_.back()) + kUnitBytes;
    --block_units_left_;
  } else if (units_.size() < kHeapUnits) {
    memory = static_cast<char*>(std::aligned_alloc(kUnitBytes, kUnitBytes));
    if (memory == nullptr) throw std::bad_alloc();
    blocks_.push_back(Block{memory, false});
  } else {
    memory = static_cast<char*>(MapSystemBlock());
    if (memory == nullptr) throw std::bad_alloc();
    blocks_.push_back(Block{memory, true});
    // One of the block's 32 units is used now, which leaves 31.
    block_units_left_ = kSystemBlockBytes / kUnitBytes - 1;
  }
  if (units_.size() >= 0xFFFFFFFFu / kNodesPerUnit) throw std::bad_alloc();
  Unit* unit = new (memory) Unit{this, static_cast<std::uint32_t>(units_.size())};
  units_.push_back(reinterpret_cast<LinkNode*>(unit));
  // Place 0 is the header: nodes start at place 1, so that no node is numbered 0.
  free_ = 1;
}

}  // namespace veltrane
