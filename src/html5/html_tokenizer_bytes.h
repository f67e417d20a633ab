#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// A set of bytes that stop a scan.
struct SpecialBytes {
  bool Bytes[256] = {};
  SpecialBytes(std::initializer_list<unsigned char> bytes) {
    for (unsigned char c : bytes) Bytes[c] = true;
  }
};

inline const SpecialBytes kLineEndOrNul{'\r', '\0'};

// The first byte of `page` from `at` on that is in `special`, or page.size().
inline std::size_t FindSpecial(std::string_view page, std::size_t at, const SpecialBytes& special) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(page.data());
  const std::size_t end = page.size();
  const bool* stop = special.Bytes;
  while (at + 4 <= end) {
    if (stop[bytes[at]]) return at;
    if (stop[bytes[at + 1]]) return at + 1;
    if (stop[bytes[at + 2]]) return at + 2;
    if (stop[bytes[at + 3]]) return at + 3;
    at += 4;
  }
  while (at < end && !stop[bytes[at]]) ++at;
  return at;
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
