#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace veltrane {

// Keeps each distinct text of at most 255 bytes once, for the nodes of one map to share
// (their hosts, schemes or paths), and names it by a 32-bit reference. A text asked for
// again is the one kept; the text asked for last is checked first, as a page's links
// mostly share their host and scheme. Texts stay where they are until the pool is
// released. Reference 0 is the empty text. Throws std::bad_alloc when the pool is full
// (4 GB of text) or no memory is left.
class TextPool {
 public:
  using Ref = std::uint32_t;

  TextPool();
  TextPool(const TextPool&) = delete;
  TextPool& operator=(const TextPool&) = delete;
  ~TextPool();

  // The reference of the pool's text equal to `text` (its first 255 bytes), kept now if
  // it is new.
  Ref Share(std::string_view text) {
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
    if (last_ != 0 && View(last_) == text) return last_;
    return ShareAgain(text);
  }

  // The text of `ref`, a reference this pool gave.
  std::string_view View(Ref ref) const {
    const unsigned char* at = chunks_[ref >> kChunkBits].get() + (ref & kChunkMask);
    return std::string_view(reinterpret_cast<const char*>(at + 1), at[0]);
  }

  // Distinct texts kept, the empty one not counted.
  std::size_t Size() const { return count_; }

 private:
  static constexpr std::size_t kMaxLength = 255;
  static constexpr unsigned kChunkBits = 20;  // 1 MB a chunk
  static constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
  static constexpr Ref kChunkMask = static_cast<Ref>(kChunkBytes - 1);

  Ref ShareAgain(std::string_view text);
  // Keeps `text` as a new text and gives its reference.
  Ref Keep(std::string_view text);
  void Grow();
  static std::uint64_t Hash(std::string_view text);

  std::vector<std::unique_ptr<unsigned char[]>> chunks_;
  std::size_t used_ = 0;  // bytes used of the last chunk
  // Open addressing over the texts kept: each slot a reference, 0 when free.
  std::vector<Ref> slots_;
  std::size_t count_ = 0;
  Ref last_ = 0;
};

}  // namespace veltrane
