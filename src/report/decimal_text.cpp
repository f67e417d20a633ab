/*
 * Builds the digits from the right in a local buffer, two at a time from a table of pairs, then
 * copies them behind the sign.
 */
#include "report/decimal_text.h"

#include <cstring>

namespace veltrane {
namespace {

// "00" to "99", two digits a step.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char* WriteDecimal(char* at, std::int64_t n) {
  std::uint64_t value = static_cast<std::uint64_t>(n);
  if (n < 0) {
    *at++ = '-';
    // Negating as unsigned also holds for the lowest int64, whose positive value does not fit the
    // signed type.
    value = 0 - value;
  }
  char digits[kDecimalBound];
  char* const end = digits + sizeof digits;
  char* first = end;
  // 12345 puts 45, then 23, and leaves 1 for the last step.
  while (value >= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * value, 2);
  } else {
    *--first = static_cast<char>('0' + value);
  }
  const auto length = static_cast<std::size_t>(end - first);
  std::memcpy(at, first, length);
  return at + length;
}

}  // namespace veltrane
