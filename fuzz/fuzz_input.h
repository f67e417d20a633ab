#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::fuzz {

// Splits a fuzz input into newline-ended header fields and what follows them.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The text up to the next line end (consumed, not returned), or all that is left.
  std::string_view Line() {
    const std::size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return line;
  }
  // The leading decimal digits of the next line as a number no larger than `max`.
  long Number(long max) {
    long value = 0;
    for (char c : Line()) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
      if (value > max) return max;
    }
    return value;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace veltrane::fuzz
