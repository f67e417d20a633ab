/*
 * Turns a name's raw bytes into text for the screen. NameText checks the whole name with
 * IsValidUtf8, which walks it sequence by sequence through SequenceLength, and one bad sequence
 * sends every byte to the code page 437 table instead, so the two readings are never mixed in one
 * name.
 */
#include "ui/name_text.h"

#include <cstdint>

namespace veltrane {
namespace {

// Code page 437, bytes 0x80 to 0xFF, eight a row.
// clang-format off
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at `i`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint32_t code;
  std::uint32_t lowest;
  // lowest is the smallest code that needs this many bytes; the check after the loop uses it to
  // refuse longer spellings.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, lowest = 0x10000;
  } else {
    // A continuation byte, or 0xF8 and above, cannot begin a sequence.
    return 0;
  }
  // Written as a subtraction, which cannot wrap while i is inside s.
  if (s.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(c)) return 0;
    // C3 A9: 0x03 shifted by 6 is 0xC0, and adding 0x29 gives 0xE9.
    code = (code << 6) | (c & 0x3F);
  }
  // C0 80 decodes to 0, below 0x80, and F4 90 80 80 to 0x110000, so both fail.
  if (code < lowest || code > 0x10FFFF) return 0;
  // Surrogates are UTF-16 halves, not characters.
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

QString Cp437Text(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    // Byte 0x82 takes entry 2, 0x00E9; the unsigned copy keeps the index from going negative.
    text.append(c < 0x80 ? QChar(c) : QChar(kCp437High[c - 0x80]));
  }
  return text;
}

QString NameText(std::string_view bytes) {
  if (IsValidUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return Cp437Text(bytes);
}

}  // namespace veltrane
