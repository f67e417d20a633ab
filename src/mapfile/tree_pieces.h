#pragma once

#include <cstddef>
#include <string_view>

namespace veltrane {

// The three pieces that draw the link tree, five characters each: the bar stands at
// every level above a node's connector, the tee connects a node that has a next
// sibling, the corner connects a last child. The map text file, the map view and
// the printout all draw with these.
inline constexpr std::size_t kTreePieceLength = 5;

// The pieces as code page 437 bytes (vertical line B3, branch C3, corner C0,
// horizontal line C4), as the map text file holds them.
inline constexpr std::string_view kBarPiece{"\xB3    ", kTreePieceLength};
inline constexpr std::string_view kTeePiece{"\xC3\xC4\xC4\xC4\xC4", kTreePieceLength};
inline constexpr std::string_view kCornerPiece{"\xC0\xC4\xC4\xC4\xC4", kTreePieceLength};

// The same pieces as Unicode code points (box drawings light vertical U+2502, vertical
// and right U+251C, up and right U+2514, horizontal U+2500), for drawing with a
// Unicode font.
inline constexpr std::u32string_view kBarPieceUnicode{U"\u2502    ", kTreePieceLength};
inline constexpr std::u32string_view kTeePieceUnicode{U"\u251C\u2500\u2500\u2500\u2500",
                                                      kTreePieceLength};
inline constexpr std::u32string_view kCornerPieceUnicode{U"\u2514\u2500\u2500\u2500\u2500",
                                                         kTreePieceLength};

// The same pieces in UTF-8, as the terminal output of veltrane-map shows them.
inline constexpr std::string_view kBarPieceUtf8{"\xE2\x94\x82    "};
inline constexpr std::string_view kTeePieceUtf8{
    "\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"};
inline constexpr std::string_view kCornerPieceUtf8{
    "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"};

// The Unicode code point of a code page 437 byte of the pieces (B3, C3, C0, C4 and the
// blank); any other byte is returned unchanged.
constexpr char32_t TreePieceCodePoint(unsigned char cp437) {
  switch (cp437) {
    case 0xB3:
      return U'\u2502';
    case 0xC3:
      return U'\u251C';
    case 0xC0:
      return U'\u2514';
    case 0xC4:
      return U'\u2500';
    default:
      return cp437;
  }
}

}  // namespace veltrane
