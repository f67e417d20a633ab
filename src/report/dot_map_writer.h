#pragma once

#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the map to `out` as a Graphviz digraph in one walk; does not flush `out`. One graph node
// per page or file (links to one file, in any letter case, meet in one node; each offsite target
// and each link into a page is a node of its own), one edge per link, coloured as the map view
// colours the kinds: missing red #FF0000, offsite blue #0000FF, circular green
// #008000 (the edge of a link back to a page read before), the rest black.
void WriteDotMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context);

}  // namespace veltrane
