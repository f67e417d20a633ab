#pragma once

#include <cstdint>

#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// The kinds of file a map is written as.
enum class MapFileFormat {
  MapText,   // the map text file: code page 437 pieces, CR LF
  Utf8Text,  // the map as veltrane-map prints it: UTF-8 box pieces, LF
  Json,
  Csv,
  Dot,
};

// Writes `map` to `out` in `format`, with the writer veltrane-map uses for it;
// does not flush `out`.
void WriteMapFormat(MapFileFormat format, const SiteMap& map, const ReportContext& context,
                    OutputBuffer& out);

// The number of bytes WriteMapFormat writes: the text's size counted from the
// tree, or, for the formats without such a count, the bytes of a writing that
// goes nowhere.
std::uint64_t MapFormatSize(MapFileFormat format, const SiteMap& map, const ReportContext& context);

}  // namespace veltrane
