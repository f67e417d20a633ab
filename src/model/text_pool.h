#pragma once

#include <cstdint>
#include <cstring>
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
    if (text.empty()) return 0;
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
    if (last_ != 0 && View(last_) == text) return last_;
    return ShareAgain(text);
  }

  // Takes `text` (its first 255 bytes) now and shares it later, at the next Settle, many
  // at a time: the look-ups of a batch go to memory together instead of one after
  // another. Until then the reference names it in a stage of its own; a view of it lasts
  // only until Settle. Call Settle before the stage is full (StageFull).
  Ref Stage(std::string_view text) {
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
    if (text.empty()) return 0;
    unsigned char* at = stage_.get() + staged_;
    at[0] = static_cast<unsigned char>(text.size());
    at[1] = 0;
    CopyText(at + kHead, text);
    const Ref ref = kStaged | static_cast<Ref>(staged_);
    staged_ += kHead + text.size();
    ++staged_texts_;
    return ref;
  }
  bool StageFull() const { return staged_texts_ == kStageTexts; }
  // Shares the texts staged since the last Settle: `refs[i]` points at the reference of
  // each, in the order Stage gave them (`count` of them, staged empty texts left out), and
  // is set to the reference of the pool's equal text.
  void Settle(std::uint32_t* const* refs, std::size_t count);
  static constexpr std::size_t kStageTexts = 64;

  // The text of `ref`, a reference this pool gave.
  std::string_view View(Ref ref) const {
    const unsigned char* at = Entry(ref);
    return std::string_view(reinterpret_cast<const char*>(at + kHead), at[0]);
  }

  // A byte kept with the text of `ref` for its user, 0 when the text is new; every
  // reference to an equal text names the same byte (a staged text's is carried over to the
  // shared one when it is settled, joined to it by "or").
  std::uint8_t& Mark(Ref ref) { return *const_cast<unsigned char*>(Entry(ref) + 1); }

  // The Mark of the kept text equal to `text` (its first 255 bytes), or nullptr when none
  // is kept (a text only staged is not kept yet); the empty text is always kept.
  std::uint8_t* MarkIfKept(std::string_view text) {
    if (text.empty()) return &Mark(0);
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
    std::size_t slot = 0;
    const Ref found = Find(text, Hash(text), slot);
    return found != 0 ? &Mark(found) : nullptr;
  }

  // Asks memory for the text of `ref` and its mark ahead of their use; changes nothing.
  void Prefetch(Ref ref) const { __builtin_prefetch(Entry(ref)); }

  // Distinct texts kept, the empty one not counted.
  std::size_t Size() const { return count_; }

 private:
  static constexpr std::size_t kMaxLength = 255;
  static constexpr unsigned kChunkBits = 20;  // 1 MB a chunk
  static constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
  static constexpr Ref kChunkMask = static_cast<Ref>(kChunkBytes - 1);
  // The bit of a staged text's reference; the pool's own texts take 2 GB at most.
  static constexpr Ref kStaged = Ref{1} << 31;
  // Each text is kept as its length, its mark and its bytes.
  static constexpr std::size_t kHead = 2;

  // Copies `text` (at most kMaxLength bytes) to `to`, in blocks of 16 bytes and fewer
  // for a short one, the last block ending with the text: a string copy of a variable
  // length may be compiled as one that is slow to start for texts this short.
  static void CopyText(unsigned char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    const auto copy = [&](std::size_t at, auto block) {
      std::memcpy(&block, from + at, sizeof block);
      std::memcpy(to + at, &block, sizeof block);
    };
    struct Block16 {
      std::uint64_t Low, High;
    };
    if (n >= 16) {
      for (std::size_t i = 0; i + 16 < n; i += 16) copy(i, Block16{});
      copy(n - 16, Block16{});
    } else if (n >= 8) {
      copy(0, std::uint64_t{});
      copy(n - 8, std::uint64_t{});
    } else if (n >= 4) {
      copy(0, std::uint32_t{});
      copy(n - 4, std::uint32_t{});
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<unsigned char>(from[i]);
    }
  }

  const unsigned char* Entry(Ref ref) const {
    return (ref & kStaged) != 0 ? stage_.get() + (ref & ~kStaged)
                                : chunks_[ref >> kChunkBits].get() + (ref & kChunkMask);
  }

  Ref ShareAgain(std::string_view text);
  // The reference of the kept text equal to `text`, whose Hash is `hash`, or 0 when none
  // is; `slot` the slot where the search ended.
  Ref Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const;
  // Keeps the new `text` in `slot`, where Find ended.
  Ref Insert(std::string_view text, std::size_t slot);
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
  std::unique_ptr<unsigned char[]> stage_;
  std::size_t staged_ = 0;
  std::size_t staged_texts_ = 0;
};

}  // namespace veltrane
