#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/link_address.h"
#include "model/link_node.h"
#include "model/node_arena.h"
#include "model/offsite_addresses.h"
#include "model/str255.h"
#include "model/visited_index.h"

namespace veltrane {

// A link as its page wrote it (character references decoded, nothing resolved), and
// whether resolving it climbed above the base directory.
struct WrittenLink {
  std::string Text;
  bool AboveBase = false;
};

// One mapped site: the link tree, its counters, the walk position (Cursor and Depth)
// that the crawl moves while the tree grows, the index of pages parsed, the base
// directory and the site's host. A finished tree is read with TreeWalk. Creating one
// clears CancelRequested. It owns every node; releasing it frees them all without
// recursion, however deep the tree.
class SiteMap {
 public:
  SiteMap();
  SiteMap(const SiteMap&) = delete;
  SiteMap& operator=(const SiteMap&) = delete;

  // Appends a node made from `address` under Cursor and returns it. The first node
  // becomes Root and Cursor and is never offsite; a later one is offsite when its
  // Host differs from SiteHost (letter case counts). Moves neither Cursor nor Depth.
  LinkNode& AddLink(const LinkAddress& address);

  // Cursor := Root, Depth := 0.
  void StartWalk();
  // Each moves Cursor and returns true, or returns false and changes nothing.
  bool GoDown();
  bool GoNext();
  bool GoUp();
  // Climbs until a parent has a next sibling and moves onto it; false (Cursor on
  // Root, Depth 0) when it climbed to the root.
  bool GoUpToNext();
  // The pre-order step: GoDown, else GoNext, else GoUpToNext. False only at the end.
  bool WalkStep();

  // BaseDir := the first 255 characters of `dir`, and the file system is handed all
  // of it (FileBaseDir), however long it is.
  void SetBaseDir(std::string_view dir);
  // The base directory the files of the site are named below: the whole directory
  // given to SetBaseDir while BaseDir holds its beginning, else BaseDir.
  std::string_view FileBaseDir() const;

  // A byte kept for the Path of `node`, shared by every node of the map whose Path is
  // equal to it, 0 until it is set; the crawl notes in it what it found of the path.
  // A node's path is shared with the others some 64 nodes after it is made, or at once
  // by SharePaths; until then its mark is its own.
  std::uint8_t& PathMark(const LinkNode& node) { return nodes_.PathMark(node); }
  // Asks memory for the Path of `node` and its mark ahead of their use; changes nothing.
  void PrefetchPath(const LinkNode& node) const { nodes_.PrefetchPath(node); }
  // The same byte for the path text `path` (its first 255 bytes), whether or not a node
  // has it: PathMarkOf keeps the text if it is new; PathMarkIfKept gives nullptr instead,
  // and does not see a path still waiting to be shared.
  std::uint8_t& PathMarkOf(std::string_view path) { return nodes_.PathMarkOf(path); }
  std::uint8_t* PathMarkIfKept(std::string_view path) { return nodes_.PathMarkIfKept(path); }
  void SharePaths() { nodes_.SharePaths(); }

  // The bytes of node memory taken from the system rather than from the heap.
  std::size_t MappedNodeBytes() const { return nodes_.MappedBytes(); }

  std::int32_t LinkCount = 0;
  std::int32_t MissingCount = 0;
  std::int32_t CircularCount = 0;
  std::int32_t OffsiteCount = 0;
  std::int32_t Depth = 0;
  LinkNode* Root = nullptr;
  LinkNode* Cursor = nullptr;
  VisitedIndex Visited;
  Str255 BaseDir;
  Str255 SiteHost;
  // The links that an exclusion matched: recorded in the tree, never opened, and
  // counted as none of the three kinds. Kept beside the nodes, so that a node needs
  // no mark of its own for a kind only some runs use.
  std::unordered_set<const LinkNode*> Excluded;

  // True when `node` is one of Excluded; false at once while Excluded is empty.
  bool IsExcluded(const LinkNode& node) const {
    return !Excluded.empty() && Excluded.count(&node) != 0;
  }

  // The missing links as their pages wrote them, when the crawl keeps them (see
  // SiteCrawlOptions::KeepWrittenForms); kept beside the nodes, as Excluded is, and
  // for missing links alone.
  std::unordered_map<const LinkNode*, WrittenLink> WrittenForms;

  // The written form of `node`, or null when none is kept.
  const WrittenLink* WrittenFormOf(const LinkNode& node) const {
    if (WrittenForms.empty()) return nullptr;
    const auto it = WrittenForms.find(&node);
    return it == WrittenForms.end() ? nullptr : &it->second;
  }

  // The whole address of each offsite link, when the crawl keeps them.
  OffsiteAddresses OffsiteUrls;

 private:
  // The last child of `parent`: the node appended last when that is one of its
  // children, else found along its siblings from its first child.
  LinkNode* LastChildOf(LinkNode& parent);

  NodeArena nodes_;
  // The node appended last (its Parent tells under which node): a page's links are
  // appended one after another, each after the one before, without walking the
  // siblings.
  LinkNode* appended_ = nullptr;
  // A base directory longer than BaseDir can hold, whole; empty otherwise.
  std::string long_base_dir_;
};

}  // namespace veltrane
