#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veltrane {

// The lines of a page's bytes, asked for offsets in increasing order (an earlier
// one costs a count from the start): each byte is looked at once.
class PageLines {
 public:
  explicit PageLines(std::string_view page);

  // The line the byte at `offset` stands on: one, and one more for each line end
  // before it (CR LF, LF or CR alone, as a browser counts them). An offset past the
  // end counts as the end.
  std::uint32_t LineAt(std::size_t offset);

 private:
  std::string_view page_;
  std::size_t at_ = 0;
  std::uint32_t line_ = 1;
  // Whether the byte before `at_` is a CR: an LF there ends no line of its own.
  bool after_cr_ = false;
};

}  // namespace veltrane
