#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/link_address.h"
#include "model/shared_text.h"

namespace veltrane {

// One link of the tree: its address, its place among its siblings and its kind.
// A new node exists, is not offsite and not circular, and has no links. Its host and
// scheme are texts it shares with the other nodes of its map (`host` and `scheme`,
// equal to the address's own); its path is its own.
struct LinkNode {
  LinkNode(const LinkAddress& address, SharedText host, SharedText scheme);
  LinkNode(const LinkNode&) = delete;
  LinkNode& operator=(const LinkNode&) = delete;
  ~LinkNode();

  SharedText Host;
  SharedText Scheme;
  Str255 Path;
  LinkNode* Next = nullptr;
  LinkNode* Prev = nullptr;
  LinkNode* Parent = nullptr;
  LinkNode* FirstChild = nullptr;
  bool Exists = true;
  bool Offsite = false;
  bool Circular = false;
  // The node's file was found only when letter case was ignored below the base directory.
  bool FoundIgnoringCase = false;
  // The line of the parent's page on which the link stands; 0 when not known.
  std::uint32_t Line = 0;

  // Nodes alive in this process; lets tests see that a released map freed its tree.
  static std::int64_t LiveCount();
};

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
