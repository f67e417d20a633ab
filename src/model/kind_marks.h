#pragma once

#include <string_view>

#include "model/link_node.h"

namespace veltrane {

// The marks that stand before and after a link's name in text, by its kind: "#"
// and "#" for a missing link, "(" and ")" for a circular link, a double-quote
// character on both sides for an offsite link, nothing for an ordinary link. The
// map text file and the printed map mark names with these.
struct KindMarks {
  std::string_view Before;
  std::string_view After;
};

constexpr KindMarks MarksOf(LinkKind kind) {
  switch (kind) {
    case LinkKind::Missing:
      return {"#", "#"};
    case LinkKind::Circular:
      return {"(", ")"};
    case LinkKind::Offsite:
      return {"\"", "\""};
    case LinkKind::Ordinary:
      break;
  }
  // Empty texts that still point somewhere, so that copying them is always defined.
  return {"", ""};
}

}  // namespace veltrane
