#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/link_address.h"
#include "model/str255.h"

namespace veltrane {

class NodeArena;
struct LinkNode;

// Which of its arena's text pools a node's text is kept in.
enum class NodeTextPool : std::uint8_t { Hosts, Schemes, Paths };

// A text of a node (its Host, Scheme or Path), kept in a pool of the arena that holds
// the node and shared by every node of the map that has an equal one; it reads as a
// Str255 does, and nothing changes it after the node is made. It is only ever part of
// a node: it finds the node's arena from where it lies.
template <NodeTextPool kPool>
class NodeText {
 public:
  NodeText(const NodeText&) = delete;
  NodeText& operator=(const NodeText&) = delete;

  std::string_view View() const noexcept;
  std::size_t Length() const noexcept { return View().size(); }
  bool Empty() const noexcept { return ref_ == 0; }
  const char* Data() const noexcept { return View().data(); }
  std::string ToString() const { return std::string(View()); }
  // A Str255 copy of the text.
  Str255 Text() const { return Str255(View()); }
  char operator[](std::size_t i) const noexcept { return View()[i]; }
  operator std::string_view() const noexcept { return View(); }  // NOLINT

  friend bool operator==(const NodeText& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator!=(const NodeText& a, std::string_view b) noexcept { return a.View() != b; }
  friend bool operator==(const NodeText& a, const Str255& b) noexcept {
    return a.View() == b.View();
  }
  friend bool operator!=(const NodeText& a, const Str255& b) noexcept { return !(a == b); }
  friend bool operator==(const NodeText& a, const char* b) noexcept { return a.View() == b; }
  friend bool operator!=(const NodeText& a, const char* b) noexcept { return a.View() != b; }
  template <NodeTextPool kOther>
  friend bool operator==(const NodeText& a, const NodeText<kOther>& b) noexcept {
    return a.View() == b.View();
  }
  template <NodeTextPool kOther>
  friend bool operator!=(const NodeText& a, const NodeText<kOther>& b) noexcept {
    return a.View() != b.View();
  }

 private:
  friend struct LinkNode;
  friend class NodeArena;
  explicit NodeText(std::uint32_t ref) noexcept : ref_(ref) {}

  std::uint32_t ref_;
};

// A link from a node to another node of its arena (its Next sibling, its Parent, its
// FirstChild), or to none; it reads and is assigned as a LinkNode pointer does. Only ever
// part of a node: it finds the node's arena from where it lies.
class NodeLink {
 public:
  NodeLink() noexcept = default;
  NodeLink(const NodeLink&) = delete;

  NodeLink& operator=(const NodeLink& other) noexcept { return *this = other.Get(); }
  NodeLink& operator=(LinkNode* node) noexcept;
  NodeLink& operator=(std::nullptr_t) noexcept {
    index_ = 0;
    return *this;
  }

  LinkNode* Get() const noexcept;
  operator LinkNode*() const noexcept { return Get(); }  // NOLINT
  LinkNode* operator->() const noexcept { return Get(); }
  explicit operator bool() const noexcept { return index_ != 0; }

 private:
  std::uint32_t index_ = 0;  // the node's number in the arena; 0 for none
};

// One link of the tree: its address, its place among its siblings and its kind.
// A new node exists, is not offsite and not circular, and has no links. Its host, scheme
// and path are texts it shares with the other nodes of its map, equal to the address's
// own. A node lives only in a NodeArena, which makes it (NodeArena::Make); it is 32 bytes.
struct LinkNode {
  LinkNode(std::uint32_t host, std::uint32_t scheme, std::uint32_t path, std::uint32_t line);
  LinkNode(const LinkNode&) = delete;
  LinkNode& operator=(const LinkNode&) = delete;
  ~LinkNode();

  NodeText<NodeTextPool::Hosts> Host;
  NodeText<NodeTextPool::Schemes> Scheme;
  NodeText<NodeTextPool::Paths> Path;
  NodeLink Next;
  NodeLink Parent;
  NodeLink FirstChild;
  // The line of the parent's page on which the link stands; 0 when not known.
  std::uint32_t Line = 0;
  bool Exists : 1;
  bool Offsite : 1;
  bool Circular : 1;
  // The node's file was found only when letter case was ignored below the base directory.
  bool FoundIgnoringCase : 1;

  // Nodes alive in this process; lets tests see that a released map freed its tree.
  static std::int64_t LiveCount();
};

static_assert(sizeof(LinkNode) == 32, "a node is meant to stay at 32 bytes");

enum class LinkKind { Ordinary, Missing, Circular, Offsite };

// The node's kind: offsite, else missing when its file did not open, else
// circular, else ordinary. At most one of the three flags holds in a crawled tree.
LinkKind KindOf(const LinkNode& node);

// Hands the parts of the node's DisplayText to `part` in order, so that a writer
// can put the name without making it first: Scheme, "://", Host, "/" and Path for
// an offsite node; Path alone for every other node.
template <typename Part>
void ForEachDisplayTextPart(const LinkNode& node, Part&& part) {
  if (node.Offsite) {
    part(node.Scheme.View());
    part(std::string_view("://"));
    part(node.Host.View());
    part(std::string_view("/"));
  }
  part(node.Path.View());
}

// Scheme "://" Host "/" Path for an offsite node (ends in "/" when Path is
// empty); Path alone for every other node. Not cut: renderers cut as they need.
std::string DisplayText(const LinkNode& node);

}  // namespace veltrane

#include "model/node_arena.h"
