#pragma once

#include <string>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane::testing {

// The letter a tree test writes for a node's kind: ordinary "-", missing "M",
// circular "C", offsite "O".
inline const char* KindLetter(const LinkNode& node) {
  switch (KindOf(node)) {
    case LinkKind::Missing:
      return "M";
    case LinkKind::Circular:
      return "C";
    case LinkKind::Offsite:
      return "O";
    case LinkKind::Ordinary:
      break;
  }
  return "-";
}

// The tree in walk order, one "<depth> <kind> <display text>" a node, the kind's
// letter followed by "i" where the file was found only ignoring letter case.
inline std::vector<std::string> TreeLines(SiteMap& map) {
  std::vector<std::string> lines;
  map.StartWalk();
  do {
    const LinkNode& node = *map.Cursor;
    lines.push_back(std::to_string(map.Depth) + " " + KindLetter(node) +
                    (node.FoundIgnoringCase ? "i" : "") + " " + DisplayText(node));
  } while (map.WalkStep());
  return lines;
}

}  // namespace veltrane::testing
