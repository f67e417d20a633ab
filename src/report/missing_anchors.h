#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "crawl/page_anchors.h"
#include "model/site_map.h"
#include "report/linked_target.h"

namespace veltrane {

// One fragment that names no place in its page, and the links that hold it.
struct MissingAnchor {
  std::string Page;      // the SiteName of the page the fragment points into
  std::string Fragment;  // the text after "#", as the first link writes it
  std::string Path;      // the Path of the first link, in walk order
  std::int64_t LinkCount = 0;
  std::vector<LinkFrom> From;  // every link, in walk order
};

// The fragments a crawl's links point at that `anchors` do not find, grouped by
// page and fragment, most linked first, then by page and fragment in byte order;
// the nodes of those links go to `nodes`. Only links into pages that were read are
// judged: offsite and missing links, and links into files never read as pages,
// are not. A link that is only a fragment points into the page that holds it.
std::vector<MissingAnchor> CollectMissingAnchors(const SiteMap& map, const PageAnchors& anchors,
                                                 std::unordered_set<const LinkNode*>& nodes);

// The list as standard error shows it, like the missing links: "Missing anchors,
// most linked first:", then per anchor "  2 links  en/cpp.html#part" and its pages;
// "No missing anchors" for an empty list.
std::string MissingAnchorsText(const std::vector<MissingAnchor>& anchors);

// "<N> missing anchors" ("1 missing anchor").
std::string MissingAnchorsLine(std::size_t count);

}  // namespace veltrane
