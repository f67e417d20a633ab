#pragma once

#include <cstdint>

#include "model/link_node.h"
#include "model/str255.h"

namespace veltrane {

// One line of a printed map: the node's depth, its name (cut at 255 bytes and
// ended by a NUL, so a NUL inside the name ends it there), whether it is its
// parent's last child, and the node itself, which it does not own.
struct PrintLine {
  PrintLine(std::int32_t level, const Str255& text, const LinkNode* link);
  PrintLine(const PrintLine&) = delete;
  PrintLine& operator=(const PrintLine&) = delete;
  ~PrintLine();

  std::int32_t Level;
  char Text[Str255::kMaxLength + 1];
  bool IsLast;
  const LinkNode* Link;

  // Lines alive in this process; lets tests see that a print job freed its lines.
  static std::int64_t LiveCount();
};

}  // namespace veltrane
