#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/linked_target.h"

namespace veltrane {

// One missing target and the links that point at it.
struct MissingTarget {
  std::string Path;      // the Path of the first link to it, in walk order
  std::string FileName;  // the name handed to the file system, which groups the links
  std::string Name;      // the file's SiteName: below the base directory, with "/"
  std::int64_t LinkCount = 0;
  // DisplayText of each page that holds such a link, each page once, in walk order.
  // Empty for a missing home page, which no page links to.
  std::vector<std::string> Pages;
  // Every link to it, in walk order: the SiteName of its page and its line there.
  std::vector<LinkFrom> From;
  // The file is there, but the crawl had no permission to read it (or a directory
  // on its way).
  bool PermissionDenied = false;
};

// The missing links of a map grouped by the file they name: most linked first, then
// by Path in byte order.
std::vector<MissingTarget> CollectMissingTargets(const SiteMap& map);

// Text summary, one target a line by its Name followed by its pages indented, each
// with the line of its link: "  3 links  gone.htm" / "        in index.htm:12", at
// most five pages and then "        and 2 more pages". Nothing for an empty list but
// the heading "No missing links".
std::string MissingTargetsText(const std::vector<MissingTarget>& targets);

}  // namespace veltrane
