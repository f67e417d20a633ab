#include "mapfile/map_file_writer.h"

#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/whole_file_writer.h"
#include "model/str255.h"

namespace veltrane {
namespace {

void Report(MapFileMessages& messages, std::string_view lead, std::string_view file_name,
            std::string_view caption) {
  Str255 text(lead);
  text.Append(file_name);
  messages.Show(text.View(), caption);
}

}  // namespace

bool MapFileWriter(SiteMap& map, std::string_view file_name, MapFileMessages& messages,
                   WriteProgress* progress) {
  const FileOutcome outcome = WriteWholeFile(
      file_name, [&map](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); },
      progress);
  switch (outcome) {
    case FileOutcome::Written:
      Report(messages, "The file was successfully saved as ", file_name, "Update");
      return true;
    case FileOutcome::NotWritten:
      Report(messages, "Could not write the file ", file_name, "Error");
      return false;
    case FileOutcome::Cancelled:
      break;
  }
  return false;
}

}  // namespace veltrane
