#pragma once

#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the whole map to `out` as CSV (RFC 4180, CR LF) in one walk; does not
// flush `out`. A header row, then one row per
// node in walk order with the fields of a JSON node (an empty parent for the root,
// empty file_name and name_on_disk where the JSON has null) and "valid_utf8":
// "false" when a text of the row is not valid UTF-8, whose bytes are written as
// they are.
void WriteCsvMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context);

}  // namespace veltrane
