#include "crawl/page_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace veltrane {

PageReader::PageReader() : buffer_(new char[kBufferSize]) {}

PageReader::PageReader(int fd) : PageReader() { Attach(fd); }

PageReader::~PageReader() { Close(); }

void PageReader::Attach(int fd) {
  Close();
  fd_ = fd;
  ended_ = fd < 0;
}

void PageReader::Attach(int fd, std::size_t size) {
  Attach(fd);
  if (fd >= 0) known_left_ = size;
}

void PageReader::Close() {
  // The file was only read: a failing close loses nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
  known_left_ = 0;
  next_ = end_ = counted_ = buffer_.get();
  line_ends_ = 0;
  after_cr_ = false;
}

std::uint32_t PageReader::Line() {
  CountLines();
  return line_ends_ + 1;
}

namespace {

// Counts the line ends of the bytes from `at` to `end`, given whether the byte before
// them was a CR; leaves `after_cr` telling whether the last one was.
std::uint64_t CountBytewise(const char* at, const char* end, bool& after_cr) {
  std::uint64_t ends = 0;
  for (; at < end; ++at) {
    const char c = *at;
    ends += static_cast<std::uint64_t>(c == '\r' || (c == '\n' && !after_cr));
    after_cr = c == '\r';
  }
  return ends;
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;
// Blocks whose LF counts one lane of bytes can sum before it overflows.
constexpr int kBlocksPerSum = 255;

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRANE_WIDE_BLOCKS 1
constexpr std::size_t kWideBlock = 32;

// CountBlocksWithoutCr for blocks of 32 bytes, on a processor with AVX2.
__attribute__((target("avx2"))) std::uint64_t CountWideBlocksWithoutCr(const char*& at,
                                                                       const char* end) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  std::uint64_t ends = 0;
  bool cr_met = false;
  while (!cr_met && end - at >= static_cast<std::ptrdiff_t>(kWideBlock)) {
    __m256i sums = _mm256_setzero_si256();
    for (int blocks = 0;
         blocks < kBlocksPerSum && end - at >= static_cast<std::ptrdiff_t>(kWideBlock); ++blocks) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, cr)) != 0) {
        cr_met = true;
        break;
      }
      sums = _mm256_sub_epi8(sums, _mm256_cmpeq_epi8(bytes, lf));  // a match is -1
      at += kWideBlock;
    }
    const __m256i quarters = _mm256_sad_epu8(sums, _mm256_setzero_si256());
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), quarters);
    ends += lanes[0] + lanes[1] + lanes[2] + lanes[3];
  }
  return ends;
}

bool HasWideBlocks() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Counts the LF bytes of whole blocks from `at` on, as long as no block holds a CR
// (those are left to CountBytewise); moves `at` past the blocks counted.
std::uint64_t CountBlocksWithoutCr(const char*& at, const char* end) {
  std::uint64_t wide_ends = 0;
#if defined(VELTRANE_WIDE_BLOCKS)
  if (HasWideBlocks()) wide_ends = CountWideBlocksWithoutCr(at, end);
#endif
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t ends = 0;
  bool cr_met = false;
  while (!cr_met && end - at >= static_cast<std::ptrdiff_t>(kBlock)) {
    __m128i sums = _mm_setzero_si128();
    for (int blocks = 0; blocks < kBlocksPerSum && end - at >= static_cast<std::ptrdiff_t>(kBlock);
         ++blocks) {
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
  return wide_ends + ends;
}

// The bits set in the low 16 bits of `bits`.
std::uint32_t BitCount16(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x5555u);
  bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
  bits = (bits + (bits >> 4)) & 0x0F0Fu;
  return (bits + (bits >> 8)) & 0x1Fu;
}

// Counts the LF bytes of the last `tail` (1 to 15) bytes before `end`, reading the
// sixteen bytes before `end`, which must lie in the buffer; false when those `tail`
// bytes hold a CR (they are then not counted).
bool CountTailWithoutCr(const char* end, std::ptrdiff_t tail, std::uint64_t& ends) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - kBlock));
  const std::uint32_t lanes = (0xFFFFu << (kBlock - static_cast<std::size_t>(tail))) & 0xFFFFu;
  const auto matches = [&bytes, lanes](char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) &
           lanes;
  };
  if (matches('\r') != 0) return false;
  ends += BitCount16(matches('\n'));
  return true;
}
#endif

}  // namespace

// Blocks without a CR are counted sixteen bytes at a time; a CR (rare, but old pages
// end their lines with it) is looked at byte by byte with its neighbours.
void PageReader::CountLines() {
  const char* at = counted_;
  std::uint64_t ends = 0;
  bool after_cr = after_cr_;
#if defined(__SSE2__)
  while (next_ - at >= static_cast<std::ptrdiff_t>(kBlock)) {
    // The LF of a CR LF that stands just before the blocks is no line end of its own.
    while (after_cr && at < next_) {
      ends += CountBytewise(at, at + 1, after_cr);
      ++at;
    }
    ends += CountBlocksWithoutCr(at, next_);
    if (next_ - at < static_cast<std::ptrdiff_t>(kBlock)) break;
    // A block with a CR.
    ends += CountBytewise(at, at + kBlock, after_cr);
    at += kBlock;
  }
  // The last few bytes at once, read with those before them, when none is a CR.
  while (after_cr && at < next_) {
    ends += CountBytewise(at, at + 1, after_cr);
    ++at;
  }
  const std::ptrdiff_t tail = next_ - at;
  const bool room_before = next_ - buffer_.get() >= static_cast<std::ptrdiff_t>(kBlock);
  if (tail > 0 && room_before && CountTailWithoutCr(next_, tail, ends)) at = next_;
#endif
  ends += CountBytewise(at, next_, after_cr);
  line_ends_ += static_cast<std::uint32_t>(ends);
  after_cr_ = after_cr;
  counted_ = next_;
}

std::size_t PageReader::AppendTo(std::string& text) {
  if (next_ != end_) {
    // Buffered bytes first: those read before them are counted, and they never will be.
    CountLines();
    const auto n = static_cast<std::size_t>(end_ - next_);
    text.append(next_, n);
    next_ = end_ = counted_ = buffer_.get();
    return n;
  }
  while (!ended_) {
    const std::size_t before = text.size();
    // One byte beyond a known size: a file that grew since is then read to its end,
    // as Refill reads it.
    const std::size_t room = known_left_ > 0 ? known_left_ + 1 : kBufferSize;
    text.resize(before + room);
    const ssize_t n = ::read(fd_, &text[before], room);
    text.resize(before + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) {
      const auto got = static_cast<std::size_t>(n);
      if (known_left_ == got) {
        ended_ = true;  // the last byte is read, as in Refill
      } else {
        known_left_ = known_left_ > got ? known_left_ - got : 0;
      }
      return got;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
  }
  return 0;
}

bool PageReader::Refill() {
  // Every byte of the buffer has been read: count them before they go.
  CountLines();
  while (!ended_) {
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      next_ = counted_ = buffer_.get();
      end_ = next_ + n;
      const auto got = static_cast<std::size_t>(n);
      if (known_left_ == got) {
        ended_ = true;  // the last byte is read: asking again would only find the end
      } else {
        known_left_ = known_left_ > got ? known_left_ - got : 0;
      }
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
  }
  return false;
}

}  // namespace veltrane
