#include "model/text_pool.h"

#include <cstring>
#include <new>

namespace veltrane {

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
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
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
    if (View(slots_[slot]) == text) return slots_[slot];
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
  std::memcpy(at + kHead, text.data(), text.size());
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
