#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/report_context.h"

namespace veltrane {

// The kinds of file Save Map writes, in the order its dialog offers them: the
// map text file first, then the map text in UTF-8 (as veltrane-map prints it on
// standard output) and the JSON, CSV and Graphviz maps of veltrane-map --format.
enum class MapSaveType { MapFile, Utf8Text, Json, Csv, Dot };

struct MapSaveTypeEntry {
  MapSaveType Type;
  const char* Filter;  // the text in the dialog's list of types, its pattern in parentheses
  const char* Suffix;  // added to a name typed without one
};

// The five types in the dialog's order.
const std::vector<MapSaveTypeEntry>& MapSaveTypes();
// The type whose filter text is `filter`; the map text file for any other text.
const MapSaveTypeEntry& MapSaveTypeOf(const QString& filter);

// Fills an output with `map` written as `type` by the writer veltrane-map uses
// for it; `run` is what a JSON map records of the crawl. Leaves the map's walk on
// its root.
std::function<void(OutputBuffer&)> MapWriting(MapSaveType type, const SiteMap& map,
                                              const ReportContext& context);

// The number of bytes the map takes as `type`.
std::uint64_t MapSaveSize(MapSaveType type, const SiteMap& map, const ReportContext& context);

// What the writers need beyond the map, for a map crawled with `run`: the names
// on disk as veltrane-map finds them, and no report sections.
ReportContext MapSaveContext(const ReportRunOptions& run);

}  // namespace veltrane
