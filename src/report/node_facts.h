#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// The kinds a report tells apart: the map's three link kinds, ordinary links,
// ordinary links that point into a page ("#top", "docs\?x=1"), for which no file
// is opened, and the links an exclusion matched (the map's Excluded), never opened.
enum class NodeKind { Ordinary, Missing, Circular, Offsite, IntoPage, Excluded };

// "ordinary", "missing", "circular", "offsite", "into-page" or "excluded".
std::string_view KindName(NodeKind kind);

// The kind of `node` in a crawled tree: the map's kind, with an ordinary link
// whose Path points into a page told apart.
NodeKind ReportKindOf(const LinkNode& node);

// The name of a node's file as it stands on disk, for a node found only without
// regard to letter case (relative to the base directory, "/" between components);
// empty when it cannot be told.
using NameOnDiskLookup = std::function<std::string(const SiteMap& map, const LinkNode& node)>;

// What a report says of one node of the map.
struct NodeFacts {
  const LinkNode* Node = nullptr;
  std::int64_t Number = 0;   // place in the walk, the root is 0
  std::int64_t Parent = -1;  // the parent's Number; -1 for the root
  std::int32_t Depth = 0;
  NodeKind Kind = NodeKind::Ordinary;
  // Valid until the next node is visited, as FileName is.
  std::string_view DisplayText;
  // The name handed to the file system; empty for an offsite link and a link
  // into a page, whose files are never opened. An excluded link on the site has the
  // name its file would have.
  std::string_view FileName;
  // How many bytes at the start of FileName are the base directory, the same bytes
  // for every node of a walk; 0 where FileName is empty.
  std::size_t BaseLength = 0;
  bool HasFileName = false;
  // Only for a node found ignoring case: the name as it is on disk.
  std::string NameOnDisk;
};

// Hands the facts of each node of `map` to `visit`, in the order of its walk (root
// first, depth first). `name_on_disk` may be empty: NameOnDisk then stays empty. A
// map without a root visits nothing.
void ForEachNodeFacts(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                      const std::function<void(const NodeFacts&)>& visit);

}  // namespace veltrane
