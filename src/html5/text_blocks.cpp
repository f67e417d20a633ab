#include "html5/text_blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace veltrane {
namespace {

// A block holds about a hundred links' texts; a longer text gets a block of its size.
constexpr std::size_t kBlockBytes = 4096;

}  // namespace

TextBlocks& TextBlocks::operator=(TextBlocks&& other) noexcept {
  if (this == &other) return *this;
  blocks_ = std::move(other.blocks_);
  free_ = std::exchange(other.free_, nullptr);
  room_ = std::exchange(other.room_, 0);
  other.blocks_.clear();
  return *this;
}

std::string_view TextBlocks::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > room_) {
    const std::size_t size = std::max(kBlockBytes, text.size());
    blocks_.emplace_back(new char[size]);  // left unset: each byte is written before it is read
    free_ = blocks_.back().get();
    room_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  room_ -= text.size();
  return kept;
}

void TextBlocks::Clear() {
  blocks_.clear();
  free_ = nullptr;
  room_ = 0;
}

}  // namespace veltrane
