#pragma once

#include <cstddef>
#include <cstdint>

namespace veltrane {

// The most bytes WriteDecimal puts: a sign and 19 digits.
constexpr std::size_t kDecimalBound = 20;

// Writes `n` in decimal digits at `at` ("-" first when negative, "0" for zero, no
// leading zeros), as std::to_string does; returns one past the last byte written.
char* WriteDecimal(char* at, std::int64_t n);

}  // namespace veltrane
