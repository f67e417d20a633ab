#pragma once

#include <ostream>

#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the whole map to `out` in one walk (root first, depth first) and leaves
// Cursor on Root and Depth 0; the caller checks `out` for a failed write.
// A Graphviz digraph: one node per page or file (links to one target, in any letter
// case, meet in one node), one edge per link. Missing targets red (#FF0000), offsite
// blue (#0000FF), a circular link's edge green (#008000), the rest black.
void WriteDotMap(std::ostream& out, SiteMap& map, const ReportContext& context);

}  // namespace veltrane
