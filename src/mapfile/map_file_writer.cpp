#include "mapfile/map_file_writer.h"

#include "mapfile/file_outcome_message.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/whole_file_writer.h"

namespace veltrane {

bool MapFileWriter(SiteMap& map, std::string_view file_name, MapFileMessages& messages,
                   WriteProgress* progress) {
  const FileOutcome outcome = WriteWholeFile(
      file_name, [&map](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); },
      progress);
  return ShowFileOutcome(outcome, file_name, messages);
}

}  // namespace veltrane
