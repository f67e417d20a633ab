#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "html5/html_tokenizer.h"

// The byte tests the parts of the HTML tokenizer share.
namespace veltrane::html_bytes {

inline constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// ASCII whitespace as the tokenizer meets it: tab, LF, FF, space, and CR, which the
// input stream makes an LF (13.2.3.5).
inline bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

inline bool IsAlpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

inline bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

inline char Lower(unsigned char c) { return static_cast<char>(IsUpper(c) ? c | 0x20 : c); }

// True when `text` is `lower_word` in any ASCII letter case.
inline bool SameLetters(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Lower(static_cast<unsigned char>(text[i])) != lower_word[i]) return false;
  }
  return true;
}

// A set of up to four bytes that stop a scan.
struct SpecialBytes {
  bool Bytes[256] = {};
  unsigned char Needles[4] = {};
  int Count = 0;
  SpecialBytes(std::initializer_list<unsigned char> bytes) {
    for (unsigned char c : bytes) {
      Bytes[c] = true;
      Needles[Count++] = c;
    }
    for (int i = Count; i < 4; ++i) Needles[i] = Needles[0];
  }
};

inline const SpecialBytes kLineEndOrNul{'\r', '\0'};

// The bytes of a name that need no step of their own: not white space, "/", ">",
// "=", a quote, "<", NUL or an upper-case letter.
struct PlainNameBytes {
  bool Bytes[256] = {};
  PlainNameBytes() {
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      Bytes[c] = !IsSpace(b) && !IsUpper(b) &&
                 std::string_view("/>=\"'<").find(static_cast<char>(b)) == std::string_view::npos &&
                 b != 0;
    }
  }
};
inline const PlainNameBytes kPlainNameBytes;

// The first byte of `page` from `at` on that is in `special`, or page.size(): one
// byte at a time.
inline std::size_t FindSpecialBytewise(std::string_view page, std::size_t at,
                                       const SpecialBytes& special) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(page.data());
  const std::size_t end = page.size();
  const bool* stop = special.Bytes;
  while (at < end && !stop[bytes[at]]) ++at;
  return at;
}

// The same, sixteen bytes at a time where the processor can.
inline std::size_t FindSpecial(std::string_view page, std::size_t at, const SpecialBytes& special) {
  if (special.Count == 1) {
    if (at >= page.size()) return page.size();
    const void* found = std::memchr(page.data() + at, special.Needles[0], page.size() - at);
    return found == nullptr
               ? page.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - page.data());
  }
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  const __m128i n0 = _mm_set1_epi8(static_cast<char>(special.Needles[0]));
  const __m128i n1 = _mm_set1_epi8(static_cast<char>(special.Needles[1]));
  const __m128i n2 = _mm_set1_epi8(static_cast<char>(special.Needles[2]));
  const __m128i n3 = _mm_set1_epi8(static_cast<char>(special.Needles[3]));
  while (at + kBlock <= page.size()) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.data() + at));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, n0), _mm_cmpeq_epi8(block, n1)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, n2), _mm_cmpeq_epi8(block, n3)));
    const int mask = _mm_movemask_epi8(found);
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    at += kBlock;
  }
#endif
  return FindSpecialBytewise(page, at, special);
}

// The LF bytes of page[begin, end).
inline std::size_t CountNewlines(const char* begin, const char* end) {
  std::size_t count = 0;
#if defined(__SSE2__)
  // Each lane counts up to 255 blocks' matches before the lanes are summed.
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - begin >= 16) {
    __m128i sums = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && end - begin >= 16; ++blocks, begin += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(block, lf));
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
  }
#endif
  for (; begin < end; ++begin) count += *begin == '\n';
  return count;
}

// The bytes a CR at `at` takes: 2 for CR LF, else 1.
inline std::size_t LineEndLength(std::string_view page, std::size_t at) {
  return at + 1 < page.size() && page[at + 1] == '\n' ? 2 : 1;
}

// Appends page[begin, end) to `out` with CR LF and CR made LF and each NUL made
// U+FFFD, an unexpected-null-character (13.2.3.5).
inline void AppendNormalized(std::string_view page, std::size_t begin, std::size_t end,
                             std::string& out, std::vector<HtmlParseError>* errors) {
  const std::string_view part = page.substr(0, end);
  for (std::size_t at = begin; at < end;) {
    const std::size_t stop = FindSpecial(part, at, kLineEndOrNul);
    out.append(page.data() + at, stop - at);
    at = stop;
    if (at == end) return;
    if (page[at] == '\r') {
      out.push_back('\n');
      at += LineEndLength(part, at);
      continue;
    }
    if (errors != nullptr) errors->push_back({"unexpected-null-character", at});
    out.append(kReplacement);
    ++at;
  }
}

}  // namespace veltrane::html_bytes
