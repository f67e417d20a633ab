#pragma once

#include <deque>
#include <string_view>

#include "str255.h"

namespace veltrane {

struct LinkNode;

// One page parsed so far, keyed by its Path as the crawl found it (VisitedKeyOf).
struct VisitedEntry {
  VisitedEntry(const Str255& key, LinkNode* node) : Key(key), Node(node) {}
  Str255 Key;
  LinkNode* Node;  // not owned
  VisitedEntry* Left = nullptr;
  VisitedEntry* Right = nullptr;
};

// The key a page's Path is indexed by: the Path up to its first "#" or "?", so that
// one page met through links with different fragments or queries is one page.
std::string_view VisitedKeyOf(std::string_view path);

// Orders two keys byte by byte as unsigned values, a to z taken as A to Z; a key
// that begins another orders first. Returns <0, 0 or >0.
int CompareKeys(std::string_view a, std::string_view b);

// The pages a crawl has parsed: an unbalanced search tree ordered by CompareKeys,
// never rebalanced, so its shape follows the order the pages were met in.
class VisitedIndex {
 public:
  VisitedIndex() = default;
  VisitedIndex(const VisitedIndex&) = delete;
  VisitedIndex& operator=(const VisitedIndex&) = delete;

  // True when an equal key is present. Leaves LastEntry on the entry found or,
  // when absent, on the last entry visited; an empty index changes nothing.
  bool Find(std::string_view key);
  // The entry whose key equals `key`, or null; changes nothing, LastEntry included.
  const VisitedEntry* EntryOf(std::string_view key) const;
  // Adds an entry unless an equal key is present; true when added. A key that
  // is present leaves LastEntry where it was.
  bool Insert(const Str255& key, LinkNode* node);

  VisitedEntry* RootEntry = nullptr;
  VisitedEntry* LastEntry = nullptr;
  std::size_t Size() const { return entries_.size(); }

 private:
  // Entries live here; releasing the index frees them all without recursion.
  std::deque<VisitedEntry> entries_;
};

}  // namespace veltrane
