#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"

namespace veltrane {

// One missing target and the links that point at it.
struct MissingTarget {
  std::string Path;      // the Path of the first link to it, in walk order
  std::string FileName;  // the name handed to the file system, which groups the links
  std::int64_t LinkCount = 0;
  // DisplayText of each page that holds such a link, each page once, in walk order.
  // Empty for a missing home page, which no page links to.
  std::vector<std::string> Pages;
};

// The missing links of a map grouped by the file they name: most linked first, then
// by Path in byte order.
std::vector<MissingTarget> CollectMissingTargets(const SiteMap& map);

// Text summary, one target a line followed by its pages indented:
// "  3 links  gone.htm" / "        in index.htm". Nothing for an empty list but the
// heading "No missing links".
std::string MissingTargetsText(const std::vector<MissingTarget>& targets);

}  // namespace veltrane
