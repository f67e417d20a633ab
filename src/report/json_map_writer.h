#pragma once

#include <ostream>

#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the whole map to `out` in one walk (root first, depth first) and leaves
// Cursor on Root and Depth 0; the caller checks `out` for a failed write.
// One JSON document: "format", "counts", "options", then "nodes" in walk order
// (number, parent, depth, kind, path, display_text, file_name, found_ignoring_case,
// name_on_disk), then "missing", "orphans" and "diff" when the context holds them.
// Texts keep their bytes as AppendJsonText writes them.
void WriteJsonMap(std::ostream& out, SiteMap& map, const ReportContext& context);

}  // namespace veltrane
