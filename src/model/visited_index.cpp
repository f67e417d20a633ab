#include "visited_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace veltrane {
namespace {

unsigned char KeyByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : b;
}

int CompareBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int d = static_cast<int>(KeyByte(a[i])) - static_cast<int>(KeyByte(b[i]));
    if (d != 0) return d;
  }
  return 0;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordCompare = true;
#else
constexpr bool kWordCompare = false;
#endif

using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101ull;
constexpr Word kHighBits = 0x8080808080808080ull;

// Each byte of `w` from a to z taken as its capital; the others as they are.
Word FoldWord(Word w) {
  const Word low7 = w & ~kHighBits;
  const Word from_a = low7 + kOnes * (0x80 - 'a');        // high bit set where >= 'a'
  const Word past_z = low7 + kOnes * (0x80 - ('z' + 1));  // high bit set where > 'z'
  const Word lower = from_a & ~past_z & ~w & kHighBits;
  return w - (lower >> 2);  // 0x80 >> 2 is the 0x20 between a letter and its capital
}

int LowestSetBit(Word w) {
#if defined(__GNUC__)
  return __builtin_ctzll(w);
#else
  int n = 0;
  for (; (w & 1) == 0; w >>= 1) ++n;
  return n;
#endif
}

Word LoadWord(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether a byte of `w` is `c`: no false answer either way (the borrow of a lower
// byte can set a higher byte's flag only where that lower byte is `c` itself).
bool HoldsByte(Word w, char c) {
  const Word x = w ^ (kOnes * static_cast<unsigned char>(c));
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

}  // namespace

std::string_view VisitedKeyOf(std::string_view path) {
  std::size_t end = 0;
  // Eight bytes at a time while none of them is a "#" or a "?".
  for (; end + sizeof(Word) <= path.size(); end += sizeof(Word)) {
    const Word w = LoadWord(path.data() + end);
    if (HoldsByte(w, '#') || HoldsByte(w, '?')) break;
  }
  while (end < path.size() && path[end] != '#' && path[end] != '?') ++end;
  return path.substr(0, end);
}

int CompareKeys(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Eight bytes at a time where the machine stores the first byte lowest.
  for (; kWordCompare && i + sizeof(Word) <= n; i += sizeof(Word)) {
    const Word x = LoadWord(a.data() + i);
    const Word y = LoadWord(b.data() + i);
    if (x == y) continue;
    const Word fx = FoldWord(x);
    const Word fy = FoldWord(y);
    if (fx == fy) continue;
    // The lowest differing byte is the first one that differs.
    const int shift = LowestSetBit(fx ^ fy) & ~7;
    return static_cast<int>((fx >> shift) & 0xFF) - static_cast<int>((fy >> shift) & 0xFF);
  }
  const int d = CompareBytes(a.data() + i, b.data() + i, n - i);
  if (d != 0) return d;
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

const VisitedEntry* VisitedIndex::EntryOf(std::string_view key) const {
  const VisitedEntry* entry = RootEntry;
  while (entry != nullptr) {
    const int order = CompareKeys(key, entry->Key.View());
    if (order == 0) return entry;
    entry = order < 0 ? entry->Left : entry->Right;
  }
  return nullptr;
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
