#pragma once

// The byte scans every layer shares: where the first of one or two bytes stands, and
// how many line ends a run of bytes holds. Each scan has a path for the widest
// instructions the processor has (AVX2, SSE2), one for eight bytes in a machine word
// (SWAR), and a plain byte loop; all give the same answers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace veltrane {

// Eight bytes at a time in a 64-bit word: the tests that need no vector instructions.
namespace swar {

using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101u;
constexpr Word kHighBits = 0x8080808080808080u;

// Eight bytes of `at` as they lie in memory.
inline Word LoadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Nonzero when some byte of `word` is zero. The flag of the first zero byte in memory
// order is exact; a flag above it may be set by the borrow.
constexpr Word ZeroBytes(Word word) { return (word - kOnes) & ~word & kHighBits; }

// Nonzero when some byte of `word` equals `byte`; the same caveat as ZeroBytes.
constexpr Word BytesEqual(Word word, unsigned char byte) {
  return ZeroBytes(word ^ (kOnes * byte));
}

// The high bit of each byte of `word` that is zero, and no other bit: exact, where
// ZeroBytes may flag more.
constexpr Word ExactZeroBytes(Word word) {
  return ~(((word & ~kHighBits) + ~kHighBits) | word | ~kHighBits);
}

// Nonzero when some byte of `word` is below `limit` (at most 128).
constexpr Word BytesBelow(Word word, unsigned char limit) {
  return (word - kOnes * limit) & ~word & kHighBits;
}

}  // namespace swar

// Which instructions a scan uses: the widest the processor has (kBest), or one path
// by name, for the tests and benchmarks that compare them. A path the processor
// lacks falls back to the next narrower one.
enum class ScanPath { kBest, kAvx2, kSse2, kSwar, kBytes };

// The position of the first `a` or `b` in `text` at or after `from`, or text.size()
// when there is none (also when `from` is past the end).
std::size_t FindEitherByte(std::string_view text, char a, char b, std::size_t from = 0,
                           ScanPath path = ScanPath::kBest);

// The position of the first `a` in `text` at or after `from`, or text.size().
inline std::size_t FindByte(std::string_view text, char a, std::size_t from = 0,
                            ScanPath path = ScanPath::kBest) {
  return FindEitherByte(text, a, a, from, path);
}

// The first `byte` of `text` from `from` on, or text.size() when there is none, for a
// byte that is often near (the next "<" of a page): the first bytes are looked at
// here, the rest by the C library's search.
inline std::size_t FindByteSoon(std::string_view text, char byte, std::size_t from) {
  constexpr std::size_t kNear = 16;
  const std::size_t near = from + kNear < text.size() ? from + kNear : text.size();
  for (std::size_t at = from; at < near; ++at) {
    if (text[at] == byte) return at;
  }
  if (near == text.size()) return near;
  const void* found = std::memchr(text.data() + near, byte, text.size() - near);
  return found == nullptr ? text.size()
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// `path` up to its first "#" or "?": an address's path without its query and
// fragment. A text without either is all of it.
inline std::string_view BeforeQueryOrFragment(std::string_view path) {
  return path.substr(0, FindEitherByte(path, '#', '?'));
}

// Up to four bytes that stop a scan, with a table for the byte loop.
class ByteSet {
 public:
  static constexpr int kMaxBytes = 4;
  // `bytes` holds one to kMaxBytes bytes.
  ByteSet(std::initializer_list<unsigned char> bytes) {
    for (const unsigned char c : bytes) {
      holds_[c] = true;
      bytes_[count_++] = c;
    }
    for (int i = count_; i < kMaxBytes; ++i) bytes_[i] = bytes_[0];
  }
  bool Holds(unsigned char c) const { return holds_[c]; }
  // The bytes, the first repeated where fewer than kMaxBytes were given.
  const unsigned char* Bytes() const { return bytes_; }
  int Count() const { return count_; }

 private:
  bool holds_[256] = {};
  unsigned char bytes_[kMaxBytes] = {};
  int count_ = 0;
};

// The position of the first byte of `set` in `text` at or after `from`, or
// text.size() when there is none.
std::size_t FindFirstOf(std::string_view text, const ByteSet& set, std::size_t from = 0,
                        ScanPath path = ScanPath::kBest);

// The position of the first `first` in `text` at or after `from` whose next byte is
// one of `next`, or that is the last byte of `text`; text.size() when there is none.
std::size_t FindByteFollowedBy(std::string_view text, char first, const ByteSet& next,
                               std::size_t from = 0, ScanPath path = ScanPath::kBest);

// How many bytes of `text` are `byte`.
std::size_t CountByte(std::string_view text, char byte, ScanPath path = ScanPath::kBest);

// The bytes past its text that ReplaceByte's `out` must have room for: it writes a
// whole block at a time.
constexpr std::size_t kReplaceRoom = 16;

// Writes `text` to `out` (room for text.size() + kReplaceRoom bytes, apart from `text`)
// with every byte `from` written as `to`; `had_from` and `had_to` tell whether `text`
// held each.
void ReplaceByte(std::string_view text, char from, char to, char* out, bool& had_from, bool& had_to,
                 ScanPath path = ScanPath::kBest);

// The line ends among the bytes from `at` to `end` (CR LF, LF or CR alone, as a
// browser counts them), given in `after_cr` whether the byte before `at` was a CR;
// leaves in it whether the last byte was. The bytes from `readable` to `at` may be
// read too (never counted): a short tail is then read as one block with them.
std::uint64_t CountLineEnds(const char* readable, const char* at, const char* end, bool& after_cr,
                            ScanPath path = ScanPath::kBest);

}  // namespace veltrane
