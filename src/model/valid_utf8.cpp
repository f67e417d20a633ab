/*
 * Walks the text one sequence at a time, decoding each to its code point to check the range, and
 * skips plain ASCII eight bytes at once.
 */
#include "model/valid_utf8.h"

#include <cstdint>

#include "model/byte_scan.h"

namespace veltrane {

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (end - p >= 8 && (swar::LoadWord(reinterpret_cast<const char*>(p)) & swar::kHighBits) == 0) {
      p += 8;
      continue;
    }
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    unsigned min;
    unsigned code;
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1, min = 0x80, code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2, min = 0x800, code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // A three-byte sequence with two bytes left stops here, before p[2] is read.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3f);
    }
    // E0 80 80 decodes to 0, below its min of 0x800; ED A0 80 gives 0xD800, a surrogate; F4 90 80
    // 80 gives 0x110000.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

}  // namespace veltrane
