#include "ui/new_map/text_field.h"

namespace veltrane {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Moves `cut` back so that it does not fall inside a UTF-8 sequence of `text`.
std::size_t BackToCharacterStart(std::string_view text, std::size_t cut) {
  std::size_t start = cut;
  while (start > 0 && IsContinuationByte(text[start])) --start;
  if (start == cut) return cut;
  // Only a well-formed sequence is kept whole; stray bytes are cut like any byte.
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  const bool is_lead = lead >= 0xC0;
  return is_lead ? start : cut;
}

}  // namespace

std::string CutToField(std::string_view text, std::size_t capacity) {
  if (text.size() <= capacity) return std::string(text);
  return std::string(text.substr(0, BackToCharacterStart(text, capacity)));
}

std::string FitToField(std::string_view text, std::size_t capacity) {
  static constexpr std::string_view kEllipsis = "...";
  if (text.size() <= capacity) return std::string(text);
  if (capacity <= kEllipsis.size()) return CutToField(text, capacity);
  return CutToField(text, capacity - kEllipsis.size()) + std::string(kEllipsis);
}

}  // namespace veltrane
