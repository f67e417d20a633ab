#include "html5/html_character_reference.h"

#include <algorithm>
#include <cstring>

#include "model/ascii.h"

namespace veltrane {
namespace {

// A row of the standard's table of named character references (13.5).
struct NamedReference {
  const char* Name;  // as written after "&", with its ";" where it has one
  std::uint8_t Length;
  char32_t First;
  char32_t Second;  // 0: none
};

constexpr NamedReference kNamedReferences[] = {
#include "named_character_references.inc"
};

constexpr std::size_t kLongestName = 32;

bool IsAsciiAlphanumeric(unsigned char c) {
  return IsAsciiDigit(static_cast<char>(c)) || IsAsciiLetter(static_cast<char>(c));
}

bool IsHexDigit(unsigned char c) { return HexDigitValue(c) >= 0; }

void Report(std::vector<HtmlParseError>* errors, const char* code, std::size_t offset) {
  if (errors != nullptr) errors->push_back({code, offset});
}

void AppendUtf8(CharacterReference& reference, char32_t code) {
  const std::size_t length = WriteUtf8(reference.Utf8 + reference.Utf8Length, code);
  reference.Utf8Length = static_cast<std::uint8_t>(reference.Utf8Length + length);
}

int CompareName(const NamedReference& row, std::string_view prefix) {
  const std::size_t common = std::min<std::size_t>(row.Length, prefix.size());
  const int order = std::memcmp(row.Name, prefix.data(), common);
  if (order != 0) return order;
  return row.Length < prefix.size() ? -1 : (row.Length == prefix.size() ? 0 : 1);
}

// The longest name of the table that `text` starts with, or nullptr (13.2.5.73:
// "consume the maximum number of characters possible"). The rows are in byte
// order, so the rows that start with a growing prefix narrow to a range.
const NamedReference* LongestNamedReference(std::string_view text) {
  const NamedReference* first = std::begin(kNamedReferences);
  const NamedReference* last = std::end(kNamedReferences);
  const NamedReference* found = nullptr;
  const std::size_t most = std::min(text.size(), kLongestName);
  for (std::size_t length = 1; length <= most; ++length) {
    const std::string_view prefix = text.substr(0, length);
    first = std::lower_bound(
        first, last, prefix,
        [](const NamedReference& row, std::string_view p) { return CompareName(row, p) < 0; });
    if (first == last || first->Length < length ||
        std::memcmp(first->Name, prefix.data(), length) != 0) {
      break;
    }
    if (first->Length == length) found = first;
    if (text[length - 1] == ';') break;
  }
  return found;
}

// 13.2.5.73 Named character reference state, after the "&"; and 13.2.5.74
// Ambiguous ampersand state when no name matches.
CharacterReference ReadNamed(std::string_view text, bool in_attribute, std::size_t offset,
                             std::vector<HtmlParseError>* errors) {
  CharacterReference reference;
  const NamedReference* row = LongestNamedReference(text);
  if (row == nullptr) {
    std::size_t end = 0;
    while (end < text.size() && IsAsciiAlphanumeric(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == ';') {
      Report(errors, "unknown-named-character-reference", offset + end);
    }
    return reference;
  }
  const bool with_semicolon = row->Name[row->Length - 1] == ';';
  if (in_attribute && !with_semicolon && row->Length < text.size()) {
    const auto next = static_cast<unsigned char>(text[row->Length]);
    // Kept as written, for historical reasons.
    if (next == '=' || IsAsciiAlphanumeric(next)) return reference;
  }
  if (!with_semicolon) {
    Report(errors, "missing-semicolon-after-character-reference", offset + row->Length);
  }
  reference.Length = row->Length;
  AppendUtf8(reference, row->First);
  if (row->Second != 0) AppendUtf8(reference, row->Second);
  return reference;
}

// The characters that 13.2.5.80 puts in place of the numbers 0x80 to 0x9F (0: none).
constexpr char16_t kC1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsNoncharacter(char32_t code) {
  return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

bool IsControl(char32_t code) { return code <= 0x1F || (code >= 0x7F && code <= 0x9F); }

bool IsAsciiWhitespace(char32_t code) {
  return code == 0x09 || code == 0x0A || code == 0x0C || code == 0x0D || code == 0x20;
}

// 13.2.5.80 Numeric character reference end state: the character a number stands
// for, `too_big` when it passed 0x10FFFF.
char32_t NumberCharacter(char32_t number, bool too_big, std::size_t offset,
                         std::vector<HtmlParseError>* errors) {
  if (number == 0 && !too_big) {
    Report(errors, "null-character-reference", offset);
    return 0xFFFD;
  }
  if (too_big || number > 0x10FFFF) {
    Report(errors, "character-reference-outside-unicode-range", offset);
    return 0xFFFD;
  }
  if (number >= 0xD800 && number <= 0xDFFF) {
    Report(errors, "surrogate-character-reference", offset);
    return 0xFFFD;
  }
  if (IsNoncharacter(number)) Report(errors, "noncharacter-character-reference", offset);
  if (number == 0x0D || (IsControl(number) && !IsAsciiWhitespace(number))) {
    Report(errors, "control-character-reference", offset);
    if (number >= 0x80 && number <= 0x9F && kC1Replacements[number - 0x80] != 0) {
      return kC1Replacements[number - 0x80];
    }
  }
  return number;
}

// 13.2.5.75 Numeric character reference state to 13.2.5.79, after the "&#".
CharacterReference ReadNumeric(std::string_view text, std::size_t offset,
                               std::vector<HtmlParseError>* errors) {
  CharacterReference reference;
  std::size_t at = 1;
  const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
  if (hex) ++at;
  const auto is_digit = [hex](unsigned char c) {
    return hex ? IsHexDigit(c) : c >= '0' && c <= '9';
  };
  // 13.2.5.76 Hexadecimal and 13.2.5.77 Decimal character reference start state.
  if (at >= text.size() || !is_digit(static_cast<unsigned char>(text[at]))) {
    Report(errors, "absence-of-digits-in-numeric-character-reference", offset + at);
    return reference;
  }
  // 13.2.5.78 Hexadecimal and 13.2.5.79 Decimal character reference state.
  char32_t number = 0;
  bool too_big = false;
  for (; at < text.size() && is_digit(static_cast<unsigned char>(text[at])); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    number = number * (hex ? 16 : 10) + (hex ? static_cast<unsigned>(HexDigitValue(c)) : c - '0');
    if (number > 0x10FFFF) too_big = true, number = 0x110000;
  }
  if (at < text.size() && text[at] == ';') {
    ++at;
  } else {
    Report(errors, "missing-semicolon-after-character-reference", offset + at);
  }
  reference.Length = at;
  AppendUtf8(reference, NumberCharacter(number, too_big, offset + at, errors));
  return reference;
}

}  // namespace

// 13.2.5.72 Character reference state.
CharacterReference ReadCharacterReference(std::string_view text, bool in_attribute,
                                          std::size_t offset, std::vector<HtmlParseError>* errors) {
  if (text.empty()) return CharacterReference();
  const auto c = static_cast<unsigned char>(text[0]);
  if (IsAsciiAlphanumeric(c)) return ReadNamed(text, in_attribute, offset, errors);
  if (c == '#') return ReadNumeric(text, offset, errors);
  return CharacterReference();
}

}  // namespace veltrane
