#include "text_pool.h"

#include <cstring>
#include <new>

namespace veltrane {

TextPool::TextPool() : slots_(64, 0) {
  chunks_.emplace_back(new unsigned char[kChunkBytes]);
  chunks_.back()[0] = 0;  // reference 0: the empty text
  used_ = 1;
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
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(Hash(text)) & mask;
  for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (View(slots_[slot]) == text) return last_ = slots_[slot];
  }
  const Ref kept = Keep(text);
  slots_[slot] = kept;
  ++count_;
  if (count_ * 2 > slots_.size()) Grow();
  return last_ = kept;
}

TextPool::Ref TextPool::Keep(std::string_view text) {
  if (used_ + 1 + text.size() > kChunkBytes) {
    if (chunks_.size() >= (std::size_t{1} << (32 - kChunkBits))) throw std::bad_alloc();
    chunks_.emplace_back(new unsigned char[kChunkBytes]);
    used_ = 0;
  }
  unsigned char* at = chunks_.back().get() + used_;
  at[0] = static_cast<unsigned char>(text.size());
  std::memcpy(at + 1, text.data(), text.size());
  const auto ref = static_cast<Ref>(((chunks_.size() - 1) << kChunkBits) | used_);
  used_ += 1 + text.size();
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
