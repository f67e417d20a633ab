#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "html5/html_tokenizer.h"

namespace veltrane {

// What a character reference stands for: the bytes it takes after its "&", and
// the UTF-8 of its one or two characters.
struct CharacterReference {
  // 0 when the "&" is a character of its own (no reference, or one an attribute
  // keeps as written).
  std::size_t Length = 0;
  char Utf8[8] = {};
  std::uint8_t Utf8Length = 0;
};

// Reads the character reference whose "&" stands just before `text` (13.2.5.72
// Character reference state to 13.2.5.80 Numeric character reference end state).
// `text` ends where the reference must end (an attribute value's end, or the
// page's); `in_attribute` keeps "&name" followed by "=" or a letter or digit as
// written. `offset` is where `text` starts in the page, for the errors.
CharacterReference ReadCharacterReference(std::string_view text, bool in_attribute,
                                          std::size_t offset, std::vector<HtmlParseError>* errors);

}  // namespace veltrane
