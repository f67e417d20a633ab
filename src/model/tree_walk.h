#pragma once

#include <cstdint>
#include <iterator>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// One stop of a walk: a node, its distance from the root (the root is 0) and
// whether it is its parent's last child (true for the root, which has no sibling).
struct WalkStop {
  const LinkNode* Node = nullptr;
  std::int32_t Depth = 0;
  bool IsLast = true;
};

// The nodes of a finished tree in the order of the map's walk: a node first, then
// the subtrees of its children in the order they were added. Reads the tree only:
// it takes a const map, needs no recursion however deep the tree, and leaves the
// map's Cursor and Depth as they are. A map without a root yields nothing.
//
//   for (const WalkStop& stop : TreeWalk(map)) ...
class TreeWalk {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = WalkStop;
    using difference_type = std::ptrdiff_t;
    using pointer = const WalkStop*;
    using reference = const WalkStop&;

    Iterator() = default;
    explicit Iterator(const LinkNode* root) { stop_.Node = root; }

    const WalkStop& operator*() const { return stop_; }
    const WalkStop* operator->() const { return &stop_; }
    Iterator& operator++() {
      Step();
      return *this;
    }
    bool operator==(const Iterator& other) const { return stop_.Node == other.stop_.Node; }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

   private:
    // Down to the first child, else on to the next sibling of the node or of its
    // nearest ancestor below the root that has one; past the end after the last node.
    void Step() {
      const LinkNode* node = stop_.Node;
      if (node->FirstChild != nullptr) {
        Land(node->FirstChild, stop_.Depth + 1);
        return;
      }
      std::int32_t depth = stop_.Depth;
      while (depth > 0 && node->Next == nullptr) {
        node = node->Parent;
        --depth;
      }
      Land(depth > 0 ? node->Next.Get() : nullptr, depth);
    }
    void Land(const LinkNode* node, std::int32_t depth) {
      stop_.Node = node;
      stop_.Depth = depth;
      stop_.IsLast = node == nullptr || node->Next == nullptr;
    }

    WalkStop stop_;
  };

  explicit TreeWalk(const SiteMap& map) : root_(map.Root) {}

  Iterator begin() const { return Iterator(root_); }
  Iterator end() const { return Iterator(); }

 private:
  const LinkNode* root_;
};

}  // namespace veltrane
