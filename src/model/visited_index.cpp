#include "visited_index.h"

#include <algorithm>

namespace veltrane {
namespace {

unsigned char KeyByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : b;
}

}  // namespace

int CompareKeys(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = static_cast<int>(KeyByte(a[i])) - static_cast<int>(KeyByte(b[i]));
    if (d != 0) return d;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool VisitedIndex::Find(std::string_view key) {
  VisitedEntry* entry = RootEntry;
  if (entry == nullptr) return false;
  for (;;) {
    const int order = CompareKeys(key, entry->Key.View());
    if (order == 0) {
      LastEntry = entry;
      return true;
    }
    VisitedEntry* next = order < 0 ? entry->Left : entry->Right;
    if (next == nullptr) {
      LastEntry = entry;
      return false;
    }
    entry = next;
  }
}

bool VisitedIndex::Insert(const Str255& key, LinkNode* node) {
  VisitedEntry* remembered = LastEntry;
  if (Find(key.View())) {
    LastEntry = remembered;
    return false;
  }
  VisitedEntry* entry = &entries_.emplace_back(key, node);
  if (RootEntry == nullptr) {
    RootEntry = entry;
  } else if (CompareKeys(key.View(), LastEntry->Key.View()) < 0) {
    LastEntry->Left = entry;
  } else {
    LastEntry->Right = entry;
  }
  LastEntry = entry;
  return true;
}

}  // namespace veltrane
