#include "model/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELTRANE_AVX2_PATH 1
#endif

namespace veltrane {
namespace {

constexpr std::ptrdiff_t kWordBytes = sizeof(swar::Word);

// A load and a bit test: the processor's features are read once, before main.
bool HasAvx2() {
#if defined(VELTRANE_AVX2_PATH)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

// `path` as this processor can run it: kBest the widest it has, a path it lacks the
// next narrower one.
ScanPath Runnable(ScanPath path) {
  if (path == ScanPath::kBest || path == ScanPath::kAvx2) {
    if (HasAvx2()) return ScanPath::kAvx2;
    path = ScanPath::kSse2;
  }
#if !defined(__SSE2__)
  if (path == ScanPath::kSse2) path = ScanPath::kSwar;
#endif
  return path;
}

int LowestSetBit(unsigned bits) { return __builtin_ctz(bits); }

// FindEitherByte, a word at a time from `at` while no word holds `a` or `b`; the
// byte loop then finds the one that stopped it.
std::size_t SkipWordsWithout(std::string_view text, std::size_t at, char a, char b) {
  const auto byte_a = static_cast<unsigned char>(a);
  const auto byte_b = static_cast<unsigned char>(b);
  while (text.size() - at >= sizeof(swar::Word)) {
    const swar::Word word = swar::LoadWord(text.data() + at);
    if ((swar::BytesEqual(word, byte_a) | swar::BytesEqual(word, byte_b)) != 0) break;
    at += sizeof(swar::Word);
  }
  return at;
}

std::size_t FindBytewise(std::string_view text, std::size_t at, char a, char b) {
  while (at < text.size() && text[at] != a && text[at] != b) ++at;
  return at;
}

#if defined(__SSE2__)
// FindEitherByte, sixteen bytes at a time from `at`; the position found, or the first
// byte of the part shorter than a block (`found` then false).
std::size_t FindInBlocks(std::string_view text, std::size_t at, char a, char b, bool& found) {
  const __m128i as = _mm_set1_epi8(a);
  const __m128i bs = _mm_set1_epi8(b);
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int marks =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs)));
    if (marks != 0) {
      found = true;
      return at + static_cast<std::size_t>(LowestSetBit(static_cast<unsigned>(marks)));
    }
  }
  found = false;
  return at;
}
#endif

std::size_t FindInSetBytewise(std::string_view text, std::size_t at, const ByteSet& set) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (at < text.size() && !set.Holds(bytes[at])) ++at;
  return at;
}

// FindFirstOf a word at a time while no word holds a byte of `set`.
std::size_t SkipWordsWithoutSet(std::string_view text, std::size_t at, const ByteSet& set) {
  const unsigned char* b = set.Bytes();
  while (text.size() - at >= sizeof(swar::Word)) {
    const swar::Word word = swar::LoadWord(text.data() + at);
    if ((swar::BytesEqual(word, b[0]) | swar::BytesEqual(word, b[1]) |
         swar::BytesEqual(word, b[2]) | swar::BytesEqual(word, b[3])) != 0) {
      break;
    }
    at += sizeof(swar::Word);
  }
  return at;
}

#if defined(__SSE2__)
// FindFirstOf sixteen bytes at a time, as FindInBlocks.
std::size_t FindSetInBlocks(std::string_view text, std::size_t at, const ByteSet& set,
                            bool& found) {
  const unsigned char* b = set.Bytes();
  const __m128i n0 = _mm_set1_epi8(static_cast<char>(b[0]));
  const __m128i n1 = _mm_set1_epi8(static_cast<char>(b[1]));
  const __m128i n2 = _mm_set1_epi8(static_cast<char>(b[2]));
  const __m128i n3 = _mm_set1_epi8(static_cast<char>(b[3]));
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, n0), _mm_cmpeq_epi8(bytes, n1)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, n2), _mm_cmpeq_epi8(bytes, n3)));
    const int marks = _mm_movemask_epi8(hits);
    if (marks != 0) {
      found = true;
      return at + static_cast<std::size_t>(LowestSetBit(static_cast<unsigned>(marks)));
    }
  }
  found = false;
  return at;
}

// The bytes equal to `byte` among the whole blocks from `at` on; moves `at` past them.
std::size_t CountByteInBlocks(const char*& at, const char* end, char byte) {
  const __m128i needle = _mm_set1_epi8(byte);
  std::size_t count = 0;
  while (end - at >= 16) {
    __m128i sums = _mm_setzero_si128();
    // Each lane counts up to 255 blocks' matches before the lanes are summed.
    for (int blocks = 0; blocks < 255 && end - at >= 16; ++blocks, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, needle));  // a match is -1
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
  }
  return count;
}
#endif

// FindByteFollowedBy a byte at a time from `at`.
std::size_t FindFollowedBytewise(std::string_view text, std::size_t at, char first,
                                 const ByteSet& next) {
  for (; at < text.size(); ++at) {
    if (text[at] != first) continue;
    if (at + 1 == text.size() || next.Holds(static_cast<unsigned char>(text[at + 1]))) return at;
  }
  return at;
}

// FindByteFollowedBy a word at a time from `at` while a word and the byte after it are
// there: the flag of each byte that is `first` and whose next byte is in `next`.
std::size_t FindFollowedInWords(std::string_view text, std::size_t at, char first,
                                const ByteSet& next, bool& found) {
  const unsigned char* b = next.Bytes();
  const auto equal = [](swar::Word word, unsigned char c) {
    return swar::ExactZeroBytes(word ^ (swar::kOnes * c));
  };
  for (; at + sizeof(swar::Word) < text.size(); at += sizeof(swar::Word)) {
    const swar::Word here = swar::LoadWord(text.data() + at);
    const swar::Word after = swar::LoadWord(text.data() + at + 1);
    const swar::Word hits =
        equal(here, static_cast<unsigned char>(first)) &
        (equal(after, b[0]) | equal(after, b[1]) | equal(after, b[2]) | equal(after, b[3]));
    if (hits != 0) {
      found = true;
      return at + static_cast<std::size_t>(__builtin_ctzll(hits)) / 8;
    }
  }
  found = false;
  return at;
}

#if defined(__SSE2__)
// FindByteFollowedBy sixteen bytes at a time, as FindFollowedInWords.
std::size_t FindFollowedInBlocks(std::string_view text, std::size_t at, char first,
                                 const ByteSet& next, bool& found) {
  const unsigned char* b = next.Bytes();
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i n0 = _mm_set1_epi8(static_cast<char>(b[0]));
  const __m128i n1 = _mm_set1_epi8(static_cast<char>(b[1]));
  const __m128i n2 = _mm_set1_epi8(static_cast<char>(b[2]));
  const __m128i n3 = _mm_set1_epi8(static_cast<char>(b[3]));
  for (; at + 16 < text.size(); at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // The bytes after are looked at only in a block that holds `first`.
    const int firsts_here = _mm_movemask_epi8(_mm_cmpeq_epi8(here, firsts));
    if (firsts_here == 0) continue;
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    const __m128i nexts =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(after, n0), _mm_cmpeq_epi8(after, n1)),
                     _mm_or_si128(_mm_cmpeq_epi8(after, n2), _mm_cmpeq_epi8(after, n3)));
    const int marks = firsts_here & _mm_movemask_epi8(nexts);
    if (marks != 0) {
      found = true;
      return at + static_cast<std::size_t>(LowestSetBit(static_cast<unsigned>(marks)));
    }
  }
  found = false;
  return at;
}

#if defined(VELTRANE_AVX2_PATH)
// FindByteFollowedBy 32 bytes at a time on a processor with AVX2.
__attribute__((target("avx2"))) std::size_t FindFollowedInWideBlocks(std::string_view text,
                                                                     std::size_t at, char first,
                                                                     const ByteSet& next,
                                                                     bool& found) {
  const unsigned char* b = next.Bytes();
  const __m256i firsts = _mm256_set1_epi8(first);
  const __m256i n0 = _mm256_set1_epi8(static_cast<char>(b[0]));
  const __m256i n1 = _mm256_set1_epi8(static_cast<char>(b[1]));
  const __m256i n2 = _mm256_set1_epi8(static_cast<char>(b[2]));
  const __m256i n3 = _mm256_set1_epi8(static_cast<char>(b[3]));
  for (; at + 32 < text.size(); at += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
    // The bytes after are looked at only in a block that holds `first`.
    const auto firsts_here =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, firsts)));
    if (firsts_here == 0) continue;
    const __m256i after =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at + 1));
    const __m256i nexts = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(after, n0), _mm256_cmpeq_epi8(after, n1)),
        _mm256_or_si256(_mm256_cmpeq_epi8(after, n2), _mm256_cmpeq_epi8(after, n3)));
    const unsigned marks = firsts_here & static_cast<unsigned>(_mm256_movemask_epi8(nexts));
    if (marks != 0) {
      found = true;
      return at + static_cast<std::size_t>(LowestSetBit(marks));
    }
  }
  found = false;
  return at;
}
#endif
#endif

// The bytes equal to `byte` among the whole words from `at` on; moves `at` past them.
std::size_t CountByteInWords(const char*& at, const char* end, char byte) {
  std::size_t count = 0;
  const swar::Word pattern = swar::kOnes * static_cast<unsigned char>(byte);
  for (; end - at >= kWordBytes; at += kWordBytes) {
    count += static_cast<std::size_t>(
        __builtin_popcountll(swar::ExactZeroBytes(swar::LoadWord(at) ^ pattern)));
  }
  return count;
}

// Counts the line ends of the bytes from `at` to `end` one by one, given whether the
// byte before them was a CR; leaves `after_cr` telling whether the last one was.
std::uint64_t CountBytewise(const char* at, const char* end, bool& after_cr) {
  std::uint64_t ends = 0;
  for (; at < end; ++at) {
    const char c = *at;
    ends += static_cast<std::uint64_t>(c == '\r' || (c == '\n' && !after_cr));
    after_cr = c == '\r';
  }
  return ends;
}

// Counts the LF bytes of whole words from `at` on, as long as no word holds a CR;
// moves `at` past the words counted.
std::uint64_t CountWordsWithoutCr(const char*& at, const char* end) {
  std::uint64_t ends = 0;
  while (end - at >= kWordBytes) {
    const swar::Word word = swar::LoadWord(at);
    if (swar::ExactZeroBytes(word ^ (swar::kOnes * '\r')) != 0) break;
    ends += static_cast<std::uint64_t>(
        __builtin_popcountll(swar::ExactZeroBytes(word ^ (swar::kOnes * '\n'))));
    at += kWordBytes;
  }
  return ends;
}

#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlock = 16;
// Blocks whose LF counts one lane of bytes can sum before it overflows.
constexpr int kBlocksPerSum = 255;

#if defined(VELTRANE_AVX2_PATH)
constexpr std::ptrdiff_t kWideBlock = 32;

// The line ends of one block of 32 bytes from their marks (bit i: byte i is a CR, an
// LF): every CR, and every LF whose byte before is no CR, `cr_before` (bit 0) telling
// of the byte before the block. Leaves in it whether the block's last byte is a CR.
__attribute__((target("popcnt"))) std::uint64_t CountMarkedLineEnds(std::uint64_t crs,
                                                                    std::uint64_t lfs,
                                                                    std::uint64_t& cr_before) {
  const std::uint64_t ends =
      static_cast<std::uint64_t>(__builtin_popcountll(crs)) +
      static_cast<std::uint64_t>(__builtin_popcountll(lfs & ~((crs << 1) | cr_before)));
  cr_before = (crs >> 31) & 1;
  return ends;
}

// A flag for each of the 32 bytes that equals its byte of `c`.
__attribute__((target("avx2"))) std::uint64_t Marks(__m256i bytes, __m256i c) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, c)));
}

// CountLineEnds 32 bytes at a time on a processor with AVX2: a block with a CR is
// counted by its marks as any other; the last few bytes are read with those before
// them when there are enough, their marks cut to the tail.
__attribute__((target("avx2,popcnt"))) std::uint64_t CountLineEndsWide(const char* readable,
                                                                       const char* at,
                                                                       const char* end,
                                                                       bool& after_cr) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  std::uint64_t ends = 0;
  std::uint64_t cr_before = after_cr ? 1 : 0;
  for (; end - at >= kWideBlock; at += kWideBlock) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    ends += CountMarkedLineEnds(Marks(bytes, cr), Marks(bytes, lf), cr_before);
  }
  const std::ptrdiff_t tail = end - at;
  if (tail > 0 && end - readable >= kWideBlock) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - kWideBlock));
    const int skipped = static_cast<int>(kWideBlock - tail);
    const std::uint64_t lanes = (std::uint64_t{0xFFFFFFFFu} << skipped) & 0xFFFFFFFFu;
    std::uint64_t cr_before_tail = cr_before << skipped;
    ends += CountMarkedLineEnds(Marks(bytes, cr) & lanes, Marks(bytes, lf) & lanes, cr_before_tail);
    cr_before = cr_before_tail;
    at = end;
  }
  after_cr = cr_before != 0;
  return ends + CountBytewise(at, end, after_cr);
}
#endif

// Counts the LF bytes of whole blocks of 16 from `at` on, as long as no block holds a
// CR; moves `at` past the blocks counted.
std::uint64_t CountBlocksWithoutCr(const char*& at, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t ends = 0;
  bool cr_met = false;
  while (!cr_met && end - at >= kBlock) {
    __m128i sums = _mm_setzero_si128();
    for (int blocks = 0; blocks < kBlocksPerSum && end - at >= kBlock; ++blocks) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)) != 0) {
        cr_met = true;
        break;
      }
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, lf));  // a match is -1
      at += kBlock;
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    ends += static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
            static_cast<std::uint64_t>(_mm_extract_epi16(halves, 4));
  }
  return ends;
}

// The bits set in the low 16 bits of `bits`.
std::uint32_t BitCount16(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x5555u);
  bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
  bits = (bits + (bits >> 4)) & 0x0F0Fu;
  return (bits + (bits >> 8)) & 0x1Fu;
}

// Counts the LF bytes of the last `tail` (1 to 15) bytes before `end`, reading the
// sixteen bytes before `end`, which must be readable; false when those `tail` bytes
// hold a CR (they are then not counted).
bool CountTailWithoutCr(const char* end, std::ptrdiff_t tail, std::uint64_t& ends) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - kBlock));
  const std::uint32_t lanes = (0xFFFFu << (kBlock - tail)) & 0xFFFFu;
  const auto matches = [&bytes, lanes](char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) &
           lanes;
  };
  if (matches('\r') != 0) return false;
  ends += BitCount16(matches('\n'));
  return true;
}
#endif

// The blocks of `path` (words for kSwar) from `at` on while none holds a CR.
std::uint64_t CountRunWithoutCr(const char*& at, const char* end, ScanPath path) {
  (void)path;
#if defined(__SSE2__)
  if (path != ScanPath::kSwar) return CountBlocksWithoutCr(at, end);
#endif
  return CountWordsWithoutCr(at, end);
}

}  // namespace

std::size_t FindEitherByte(std::string_view text, char a, char b, std::size_t from, ScanPath path) {
  if (from >= text.size()) return text.size();
  path = Runnable(path);
  std::size_t at = from;
#if defined(__SSE2__)
  if (path == ScanPath::kAvx2 || path == ScanPath::kSse2) {
    bool found = false;
    at = FindInBlocks(text, at, a, b, found);
    if (found) return at;
  }
#endif
  if (path != ScanPath::kBytes) at = SkipWordsWithout(text, at, a, b);
  return FindBytewise(text, at, a, b);
}

std::size_t FindFirstOf(std::string_view text, const ByteSet& set, std::size_t from,
                        ScanPath path) {
  if (from >= text.size()) return text.size();
  // One byte: the C library's own search.
  if (path == ScanPath::kBest && set.Count() == 1) {
    const void* found = std::memchr(text.data() + from, set.Bytes()[0], text.size() - from);
    return found == nullptr
               ? text.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  }
  path = Runnable(path == ScanPath::kBest ? ScanPath::kSse2 : path);
  std::size_t at = from;
#if defined(__SSE2__)
  if (path == ScanPath::kAvx2 || path == ScanPath::kSse2) {
    bool found = false;
    at = FindSetInBlocks(text, at, set, found);
    if (found) return at;
    // The rest is shorter than a block: the table reads it fastest.
    return FindInSetBytewise(text, at, set);
  }
#endif
  if (path == ScanPath::kSwar) at = SkipWordsWithoutSet(text, at, set);
  return FindInSetBytewise(text, at, set);
}

std::size_t FindByteFollowedBy(std::string_view text, char first, const ByteSet& next,
                               std::size_t from, ScanPath path) {
  if (from >= text.size()) return text.size();
  path = Runnable(path);
  std::size_t at = from;
  bool found = false;
#if defined(__SSE2__)
#if defined(VELTRANE_AVX2_PATH)
  if (path == ScanPath::kAvx2) {
    at = FindFollowedInWideBlocks(text, at, first, next, found);
    if (found) return at;
  }
#endif
  if (path == ScanPath::kAvx2 || path == ScanPath::kSse2) {
    at = FindFollowedInBlocks(text, at, first, next, found);
    if (found) return at;
  }
#endif
  if (path != ScanPath::kBytes) {
    at = FindFollowedInWords(text, at, first, next, found);
    if (found) return at;
  }
  return FindFollowedBytewise(text, at, first, next);
}

void ReplaceByte(std::string_view text, char from, char to, char* out, bool& had_from, bool& had_to,
                 ScanPath path) {
  path = Runnable(path == ScanPath::kBest ? ScanPath::kSse2 : path);
#if defined(__SSE2__)
  if ((path == ScanPath::kAvx2 || path == ScanPath::kSse2) && text.size() >= 16) {
    const __m128i froms = _mm_set1_epi8(from);
    const __m128i tos = _mm_set1_epi8(to);
    int from_bits = 0;
    int to_bits = 0;
    // Whole blocks read from the text; the last one ends with it and may cover bytes
    // written already, which it writes again the same.
    const auto turn_block = [&](std::size_t i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i is_from = _mm_cmpeq_epi8(bytes, froms);
      from_bits |= _mm_movemask_epi8(is_from);
      to_bits |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tos));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_or_si128(_mm_andnot_si128(is_from, bytes), _mm_and_si128(is_from, tos)));
    };
    for (std::size_t i = 0; i + 16 < text.size(); i += 16) turn_block(i);
    turn_block(text.size() - 16);
    had_from = from_bits != 0;
    had_to = to_bits != 0;
    return;
  }
#endif
  had_from = false;
  had_to = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    had_from = had_from || c == from;
    had_to = had_to || c == to;
    out[i] = c == from ? to : c;
  }
}

std::size_t CountByte(std::string_view text, char byte, ScanPath path) {
  path = Runnable(path == ScanPath::kBest ? ScanPath::kSse2 : path);
  const char* at = text.data();
  const char* const end = at + text.size();
  std::size_t count = 0;
#if defined(__SSE2__)
  if (path == ScanPath::kAvx2 || path == ScanPath::kSse2) count += CountByteInBlocks(at, end, byte);
#endif
  if (path == ScanPath::kSwar) count += CountByteInWords(at, end, byte);
  for (; at < end; ++at) count += static_cast<std::size_t>(*at == byte);
  return count;
}

// With AVX2 every block is counted by its marks. On the narrower paths blocks without
// a CR are counted a block at a time; a CR (rare, but old pages end their lines with
// it) is looked at byte by byte with its neighbours.
std::uint64_t CountLineEnds(const char* readable, const char* at, const char* end, bool& after_cr,
                            ScanPath path) {
  path = Runnable(path);
  if (path == ScanPath::kBytes) return CountBytewise(at, end, after_cr);
#if defined(VELTRANE_AVX2_PATH)
  if (path == ScanPath::kAvx2) return CountLineEndsWide(readable, at, end, after_cr);
#endif
  const std::ptrdiff_t block = path == ScanPath::kSwar ? kWordBytes : 16;
  std::uint64_t ends = 0;
  while (end - at >= block) {
    // The LF of a CR LF that stands just before the blocks is no line end of its own.
    while (after_cr && at < end) {
      ends += CountBytewise(at, at + 1, after_cr);
      ++at;
    }
    ends += CountRunWithoutCr(at, end, path);
    if (end - at < block) break;
    // A block with a CR.
    ends += CountBytewise(at, at + block, after_cr);
    at += block;
  }
#if defined(__SSE2__)
  // The last few bytes at once, read with those before them, when none is a CR.
  while (path != ScanPath::kSwar && after_cr && at < end) {
    ends += CountBytewise(at, at + 1, after_cr);
    ++at;
  }
  const std::ptrdiff_t tail = end - at;
  const bool room_before = end - readable >= kBlock;
  if (path != ScanPath::kSwar && tail > 0 && room_before && CountTailWithoutCr(end, tail, ends)) {
    at = end;
  }
#else
  (void)readable;
#endif
  return ends + CountBytewise(at, end, after_cr);
}

}  // namespace veltrane
