#include "html5/page_lines.h"

#include <algorithm>

#include "model/byte_scan.h"

namespace veltrane {

PageLines::PageLines(std::string_view page) : page_(page) {}

std::uint32_t PageLines::LineAt(std::size_t offset) {
  offset = std::min(offset, page_.size());
  if (offset < at_) at_ = 0, line_ = 1, after_cr_ = false;
  const char* begin = page_.data() + at_;
  const char* end = page_.data() + offset;
  // The bytes before `begin` are the page's own: a short run is read with them.
  line_ += static_cast<std::uint32_t>(CountLineEnds(page_.data(), begin, end, after_cr_));
  at_ = offset;
  return line_;
}

}  // namespace veltrane
