#pragma once

#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// Writes the whole map to `out` as one JSON document, in one walk (root first, depth
// first); does not flush `out`.
// Members: "format", "counts", "options", then "nodes" in walk order (number,
// parent (null for the root), depth, kind, scheme, host, path, display_text,
// file_name (null where no file is opened), found_ignoring_case, name_on_disk (null
// unless found ignoring case)), then "missing", "did_you_mean", "orphans" and
// "diff" when the context holds them. Texts are written by AppendJsonText: a text
// that is not valid UTF-8 becomes {"bytes": "..."}, one character per byte.
void WriteJsonMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context);

}  // namespace veltrane
