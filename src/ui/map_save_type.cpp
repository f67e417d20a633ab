/*
 * Connects the choice made in a save dialog to the writer that produces the file. The filter text
 * selects an entry of the table, the entry's type selects a writing function, and that function
 * fills whatever output it is handed. MapSaveSize runs the same functions against a null output
 * when a type has no size calculation, so size and content come from one path.
 */
#include "ui/map_save_type.h"

#include <fcntl.h>
#include <unistd.h>

#include "mapfile/map_text_size.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "report/csv_map_writer.h"
#include "report/dot_map_writer.h"
#include "report/json_map_writer.h"
#include "report/name_on_disk.h"

namespace veltrane {

const std::vector<MapSaveTypeEntry>& MapSaveTypes() {
  static const std::vector<MapSaveTypeEntry> types = {
      {MapSaveType::MapFile, "Map Files (*.TXT)", "txt"},
      {MapSaveType::Utf8Text, "Map text in UTF-8 (*.txt)", "txt"},
      {MapSaveType::Json, "JSON map (*.json)", "json"},
      {MapSaveType::Csv, "CSV map (*.csv)", "csv"},
      {MapSaveType::Dot, "Graphviz map (*.dot)", "dot"},
  };
  return types;
}

// Compares the whole filter text, because two types share the suffix txt. The fallback is the
// first entry, so the map text file must stay at the front of the table.
const MapSaveTypeEntry& MapSaveTypeOf(const QString& filter) {
  for (const MapSaveTypeEntry& entry : MapSaveTypes())
    if (filter == QLatin1String(entry.Filter)) return entry;
  return MapSaveTypes().front();
}

// The returned function holds references to the map and the context, so both must still exist when
// it is called.
std::function<void(OutputBuffer&)> MapWriting(MapSaveType type, const SiteMap& map,
                                              const ReportContext& context) {
  switch (type) {
    case MapSaveType::Utf8Text:
      return [&map](OutputBuffer& out) { MapTextWriter(kTerminalStyle).Write(map, out); };
    case MapSaveType::Json:
      return [&map, &context](OutputBuffer& out) { WriteJsonMap(out, map, context); };
    case MapSaveType::Csv:
      return [&map, &context](OutputBuffer& out) { WriteCsvMap(out, map, context); };
    case MapSaveType::Dot:
      return [&map, &context](OutputBuffer& out) { WriteDotMap(out, map, context); };
    case MapSaveType::MapFile:
      break;
  }
  return [&map](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); };
}

std::uint64_t MapSaveSize(MapSaveType type, const SiteMap& map, const ReportContext& context) {
  if (type == MapSaveType::MapFile) return MapTextSize(map, kMapFileStyle);
  if (type == MapSaveType::Utf8Text) return MapTextSize(map, kTerminalStyle);
  // The other writers have no size of their own: they are counted by writing
  // into nothing.
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // A result of 0 here means the size could not be counted.
  if (null_fd < 0) return 0;
  OutputBuffer out(null_fd);
  MapWriting(type, map, context)(out);
  // Flushed while the descriptor is still open, so the buffered bytes go out before the close.
  out.Flush();
  ::close(null_fd);
  return out.BytesWritten();
}

ReportContext MapSaveContext(const ReportRunOptions& run) {
  ReportContext context;
  context.Run = run;
  context.NameOnDisk = MakeNameOnDiskLookup();
  return context;
}

}  // namespace veltrane
