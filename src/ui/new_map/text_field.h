#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

// The first bytes of `text` that fit in `capacity` bytes, shortened further so
// that a UTF-8 sequence is never split. A text that fits is returned whole.
std::string CutToField(std::string_view text, std::size_t capacity);

// `text` fitted into a field of `capacity` bytes for display: a text that fits
// is returned whole; a longer one is cut and ends in "..." so that the result,
// ellipsis included, holds at most `capacity` bytes.
std::string FitToField(std::string_view text, std::size_t capacity);

}  // namespace veltrane
