#pragma once

#include <ostream>

#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the whole map to `out` in one walk (root first, depth first) and leaves
// Cursor on Root and Depth 0; the caller checks `out` for a failed write.
// CSV (RFC 4180, CR LF): a header row, then one row per node in walk order with the
// fields of a JSON node, plus "valid_utf8" ("false" when a text of the row is not
// valid UTF-8; its bytes are written unchanged). The root's parent is empty.
void WriteCsvMap(std::ostream& out, SiteMap& map, const ReportContext& context);

}  // namespace veltrane
