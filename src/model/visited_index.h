#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "model/str255.h"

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
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The first 16 bytes of a key in the key order (letters as capitals, the first
  // byte highest, zeros after the end): where two keys' prefixes differ, they order
  // as their prefixes do.
  struct KeyPrefix {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
  };
  static KeyPrefix PrefixOf(std::string_view key);

  // One entry as a search reads it: the prefix of its key and the entry numbers of
  // its Left and Right. The same tree as the entries' own links, kept small and in
  // one block, so that a search touches little memory and an entry's own key only
  // where the prefixes are equal.
  struct Probe {
    KeyPrefix Prefix;
    std::uint32_t Left = kNone;
    std::uint32_t Right = kNone;
  };

  // The entry number where a search for `key` ends: an equal key (`order` 0), or the
  // last entry visited (`order` telling on which side the key belongs); kNone when empty.
  std::uint32_t Search(std::string_view key, int& order) const;
  // Orders `key` before (<0), with (0) or after (>0) the key of entry `i`.
  int Order(std::string_view key, const KeyPrefix& prefix, std::uint32_t i) const;

  // Entries live here; releasing the index frees them all without recursion.
  std::deque<VisitedEntry> entries_;
  // probes_[i] is entries_[i] as a search reads it.
  std::vector<Probe> probes_;
};

}  // namespace veltrane
