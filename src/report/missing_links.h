#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/linked_target.h"

namespace veltrane {

// One missing target and the links that point at it.
struct MissingTarget {
  std::string Path;      // the Path of the first link to it, in walk order (the order's key)
  std::string FileName;  // the name handed to the file system, which groups the links
  std::string Name;      // the file's SiteName: below the base directory, with "/"
  // How the first link to it, in walk order, was written: as kept by the crawl, else
  // its Path.
  std::string Written;
  bool WrittenKept = false;  // Written is as the crawl kept it, not a Path
  bool AboveBase = false;    // the first link climbed above the base directory
  std::int64_t LinkCount = 0;
  // The SiteName of each page that holds such a link, each page once, in walk order.
  // Empty for a missing home page, which no page links to.
  std::vector<std::string> Pages;
  // Every link to it, in walk order: the SiteName of its page, its line there, its
  // fragment and how it was written.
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

// The line that suggests the parent of `base_dir` when more than a tenth of the
// missing links climbed above it: "1,250 of 1,400 missing links climb above BASE_DIR:
// try its parent, /usr/share/doc/erlang". Empty otherwise, and for a base directory
// without a parent ("/").
std::string ParentDirectoryHint(const std::vector<MissingTarget>& targets,
                                std::string_view base_dir);

}  // namespace veltrane
