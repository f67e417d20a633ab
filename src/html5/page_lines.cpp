#include "html5/page_lines.h"

#include <algorithm>
#include <cstring>

#include "model/byte_scan.h"

namespace veltrane {

PageLines::PageLines(std::string_view page)
    : page_(page), has_cr_(std::memchr(page.data(), '\r', page.size()) != nullptr) {}

std::uint32_t PageLines::LineAt(std::size_t offset) {
  offset = std::min(offset, page_.size());
  if (offset < at_) at_ = 0, line_ = 1;
  const char* begin = page_.data() + at_;
  const char* end = page_.data() + offset;
  if (!has_cr_) {
    line_ += static_cast<std::uint32_t>(
        CountByte(std::string_view(begin, static_cast<std::size_t>(end - begin)), '\n'));
  } else {
    for (const char* p = begin; p < end; ++p) {
      if (*p == '\r' || (*p == '\n' && (p == page_.data() || p[-1] != '\r'))) ++line_;
    }
  }
  at_ = offset;
  return line_;
}

}  // namespace veltrane
