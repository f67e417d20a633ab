/*
 * Picks the writer for a map format and tells how many bytes that writer gives. WriteMapFormat and
 * MapFormatSize choose by the same format values, so a change to a format's writer or style in one
 * must be matched in the other.
 */
#include "report/map_format_writer.h"

#include "mapfile/map_text_size.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "report/csv_map_writer.h"
#include "report/dot_map_writer.h"
#include "report/json_map_writer.h"

namespace veltrane {
namespace {

// The bytes `format` writes for `map`, counted by a buffer that writes nowhere.
std::uint64_t CountedSize(MapFileFormat format, const SiteMap& map, const ReportContext& context) {
  // WriteMapFormat leaves the buffer unflushed, so the flush comes before the count is read.
  OutputBuffer out(OutputBuffer::CountOnly{});
  WriteMapFormat(format, map, context, out);
  out.Flush();
  return out.BytesWritten();
}

}  // namespace

void WriteMapFormat(MapFileFormat format, const SiteMap& map, const ReportContext& context,
                    OutputBuffer& out) {
  switch (format) {
    case MapFileFormat::MapText:
      MapTextWriter(kMapFileStyle).Write(map, out);
      return;
    case MapFileFormat::Utf8Text:
      MapTextWriter(kTerminalStyle).Write(map, out);
      return;
    case MapFileFormat::Json:
      WriteJsonMap(out, map, context);
      return;
    case MapFileFormat::Csv:
      WriteCsvMap(out, map, context);
      return;
    case MapFileFormat::Dot:
      WriteDotMap(out, map, context);
      return;
  }
}

std::uint64_t MapFormatSize(MapFileFormat format, const SiteMap& map,
                            const ReportContext& context) {
  switch (format) {
    case MapFileFormat::MapText:
      // The style must be the one WriteMapFormat passes for this format, or the size would belong
      // to another text.
      return MapTextSize(map, kMapFileStyle);
    case MapFileFormat::Utf8Text:
      return MapTextSize(map, kTerminalStyle);
    case MapFileFormat::Json:
    case MapFileFormat::Csv:
    case MapFileFormat::Dot:
      // These formats go on to CountedSize, which costs a full run of the writer.
      break;
  }
  return CountedSize(format, map, context);
}

}  // namespace veltrane
