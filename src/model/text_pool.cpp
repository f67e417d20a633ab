#include "model/text_pool.h"

#include <cstring>
#include <new>

namespace veltrane {

namespace {

// Whether the `n` bytes at `a` and at `b` are the same, a word at a time: the short
// texts of a pool are compared without a call.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  const auto word = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word(a + i) != word(b + i)) return false;
    }
    return word(a + n - 8) == word(b + n - 8);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

TextPool::TextPool()
    : slots_(64, 0), stage_(new unsigned char[kStageTexts * (kMaxLength + kHead)]) {
  chunks_.emplace_back(new unsigned char[kChunkBytes]);
  chunks_.back()[0] = 0;  // reference 0: the empty text
  chunks_.back()[1] = 0;
  used_ = kHead;
}

TextPool::~TextPool() = default;

std::uint64_t TextPool::Hash(std::string_view text) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  // Every whole word but the last; the tail below takes the last eight bytes.
  for (std::size_t i = 0; i + 8 < text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
  }
  // The last bytes in one load: the eight that end the text (some hashed already), or
  // for a shorter text its first and last four, or its first, middle and last byte.
  const char* const data = text.data();
  const std::size_t n = text.size();
  std::uint64_t tail = 0;
  if (n >= 8) {
    std::memcpy(&tail, data + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, data, 4);
    std::memcpy(&last, data + n - 4, 4);
    tail = first | (static_cast<std::uint64_t>(last) << 32);
  } else if (n > 0) {
    tail = static_cast<unsigned char>(data[0]) |
           (static_cast<std::uint64_t>(static_cast<unsigned char>(data[n / 2])) << 8) |
           (static_cast<std::uint64_t>(static_cast<unsigned char>(data[n - 1])) << 16);
  }
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

TextPool::Ref TextPool::ShareAgain(std::string_view text) {
  if (text.empty()) return last_ = 0;
  std::size_t slot = 0;
  const Ref found = Find(text, Hash(text), slot);
  return last_ = found != 0 ? found : Insert(text, slot);
}

TextPool::Ref TextPool::Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const {
  const std::size_t mask = slots_.size() - 1;
  for (slot = static_cast<std::size_t>(hash) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::string_view kept = View(slots_[slot]);
    if (kept.size() == text.size() && SameBytes(kept.data(), text.data(), text.size())) {
      return slots_[slot];
    }
  }
  return 0;
}

TextPool::Ref TextPool::Insert(std::string_view text, std::size_t slot) {
  const Ref kept = Keep(text);
  slots_[slot] = kept;
  ++count_;
  if (count_ * 2 > slots_.size()) Grow();
  return kept;
}

void TextPool::Settle(std::uint32_t* const* refs, std::size_t count) {
  std::uint64_t hashes[kStageTexts];
  const std::size_t mask = slots_.size() - 1;
  // First every slot, then every text a slot names, is asked of memory at once.
  for (std::size_t i = 0; i < count; ++i) {
    hashes[i] = Hash(View(*refs[i]));
    __builtin_prefetch(&slots_[static_cast<std::size_t>(hashes[i]) & mask]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Ref first = slots_[static_cast<std::size_t>(hashes[i]) & mask];
    if (first != 0) __builtin_prefetch(Entry(first));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view text = View(*refs[i]);
    std::size_t slot = 0;
    const Ref found = Find(text, hashes[i], slot);
    // The table may grow on an insert: the slots found before are not used again.
    const std::uint8_t mark = Mark(*refs[i]);
    *refs[i] = found != 0 ? found : Insert(text, slot);
    Mark(*refs[i]) |= mark;
  }
  staged_ = 0;
  staged_texts_ = 0;
}

TextPool::Ref TextPool::Keep(std::string_view text) {
  if (used_ + kHead + text.size() > kChunkBytes) {
    if (chunks_.size() >= (std::size_t{1} << (31 - kChunkBits))) throw std::bad_alloc();
    chunks_.emplace_back(new unsigned char[kChunkBytes]);
    used_ = 0;
  }
  unsigned char* at = chunks_.back().get() + used_;
  at[0] = static_cast<unsigned char>(text.size());
  at[1] = 0;
  CopyText(at + kHead, text);
  const auto ref = static_cast<Ref>(((chunks_.size() - 1) << kChunkBits) | used_);
  used_ += kHead + text.size();
  return ref;
}

void TextPool::Grow() {
  std::vector<Ref> grown(slots_.size() * 2, 0);
  const std::size_t mask = grown.size() - 1;
  for (const Ref ref : slots_) {
    if (ref == 0) continue;
    std::size_t slot = static_cast<std::size_t>(Hash(View(ref))) & mask;
    while (grown[slot] != 0) slot = (slot + 1) & mask;
    grown[slot] = ref;
  }
  slots_.swap(grown);
}

}  // namespace veltrane
