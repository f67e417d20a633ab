#include "model/visited_index.h"

#include <algorithm>
#include <cstdint>

#include "model/ascii.h"
#include "model/byte_scan.h"

namespace veltrane {
namespace {

int CompareBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int d = static_cast<int>(static_cast<unsigned char>(AsciiUpper(a[i]))) -
                  static_cast<int>(static_cast<unsigned char>(AsciiUpper(b[i])));
    if (d != 0) return d;
  }
  return 0;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordCompare = true;
#else
constexpr bool kWordCompare = false;
#endif

using swar::kHighBits;
using swar::kOnes;
using swar::LoadWord;
using swar::Word;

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

// `w`, loaded from memory, as a number whose first byte in memory is its highest.
Word FirstByteHighest(Word w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return __builtin_bswap64(w);
#else
  return w;
#endif
}

}  // namespace

std::string_view VisitedKeyOf(std::string_view path) { return BeforeQueryOrFragment(path); }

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

VisitedIndex::KeyPrefix VisitedIndex::PrefixOf(std::string_view key) {
  char bytes[2 * sizeof(Word)] = {};
  std::memcpy(bytes, key.data(), std::min(key.size(), sizeof bytes));
  auto half = [](const char* p) { return FirstByteHighest(FoldWord(LoadWord(p))); };
  return KeyPrefix{half(bytes), half(bytes + sizeof(Word))};
}

int VisitedIndex::Order(std::string_view key, const KeyPrefix& prefix, std::uint32_t i) const {
  const KeyPrefix& other = probes_[i].Prefix;
  if (prefix.High != other.High) return prefix.High < other.High ? -1 : 1;
  if (prefix.Low != other.Low) return prefix.Low < other.Low ? -1 : 1;
  return CompareKeys(key, entries_[i].Key.View());
}

std::uint32_t VisitedIndex::Search(std::string_view key, int& order) const {
  if (probes_.empty()) return kNone;
  const KeyPrefix prefix = PrefixOf(key);
  std::uint32_t i = 0;  // the first entry is the root
  for (;;) {
    order = Order(key, prefix, i);
    if (order == 0) return i;
    const std::uint32_t next = order < 0 ? probes_[i].Left : probes_[i].Right;
    if (next == kNone) return i;
    i = next;
  }
}

bool VisitedIndex::Find(std::string_view key) {
  int order = 0;
  const std::uint32_t i = Search(key, order);
  if (i == kNone) return false;
  LastEntry = &entries_[i];
  return order == 0;
}

const VisitedEntry* VisitedIndex::EntryOf(std::string_view key) const {
  int order = 0;
  const std::uint32_t i = Search(key, order);
  return i != kNone && order == 0 ? &entries_[i] : nullptr;
}

bool VisitedIndex::Insert(const Str255& key, LinkNode* node) {
  int order = 0;
  const std::uint32_t parent = Search(key.View(), order);
  if (parent != kNone && order == 0) return false;
  const auto number = static_cast<std::uint32_t>(entries_.size());
  VisitedEntry* entry = &entries_.emplace_back(key, node);
  probes_.push_back(Probe{PrefixOf(key.View()), kNone, kNone});
  if (parent == kNone) {
    RootEntry = entry;
  } else if (order < 0) {
    entries_[parent].Left = entry;
    probes_[parent].Left = number;
  } else {
    entries_[parent].Right = entry;
    probes_[parent].Right = number;
  }
  LastEntry = entry;
  return true;
}

}  // namespace veltrane
