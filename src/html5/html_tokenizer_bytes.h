#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "html5/html_tokenizer.h"
#include "model/ascii.h"
#include "model/byte_scan.h"

// The byte tests the parts of the HTML tokenizer share.
namespace veltrane::html_bytes {

inline constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// ASCII whitespace as the tokenizer meets it: tab, LF, FF, space, and CR, which the
// input stream makes an LF (13.2.3.5).
inline bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

inline const ByteSet kLineEndOrNul{'\r', '\0'};

// The bytes of a name that need no step of their own: not white space, "/", ">",
// "=", a quote, "<", NUL or an upper-case letter.
struct PlainNameBytes {
  bool Bytes[256] = {};
  PlainNameBytes() {
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      Bytes[c] = !IsSpace(b) && !IsAsciiUpper(static_cast<char>(b)) &&
                 std::string_view("/>=\"'<").find(static_cast<char>(b)) == std::string_view::npos &&
                 b != 0;
    }
  }
};
inline const PlainNameBytes kPlainNameBytes;

// The bytes of a name read in one go, by kind: 1 for those kPlainNameBytes holds, 2
// for an upper-case letter (lowered after), 0 for the rest.
struct NameByteKinds {
  unsigned char Kinds[256] = {};
  NameByteKinds() {
    for (int c = 0; c < 256; ++c) {
      if (kPlainNameBytes.Bytes[c]) Kinds[c] = 1;
      if (c >= 'A' && c <= 'Z') Kinds[c] = 2;
    }
  }
};
inline const NameByteKinds kNameByteKinds;
constexpr unsigned kUpperNameByte = 2;

// Moves `at` past the bytes of `page` from `at` on that kNameByteKinds gives a kind;
// returns the kinds met, or'ed together.
inline unsigned SkipNameBytes(std::string_view page, std::size_t& at) {
  unsigned kinds = 0;
  for (; at < page.size(); ++at) {
    const unsigned kind = kNameByteKinds.Kinds[static_cast<unsigned char>(page[at])];
    if (kind == 0) break;
    kinds |= kind;
  }
  return kinds;
}

// Appends page[begin, end), which holds no NUL, to `out` in lower case.
inline void AppendLowered(std::string_view page, std::size_t begin, std::size_t end,
                          std::string& out) {
  const std::size_t from = out.size();
  out.append(page.data() + begin, end - begin);
  for (std::size_t i = from; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + ('a' - 'A'));
  }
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
    const std::size_t stop = FindFirstOf(part, kLineEndOrNul, at);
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
