#pragma once

#include <string_view>

#include "mapfile/map_file_messages.h"
#include "mapfile/whole_file_writer.h"

namespace veltrane {

// Tells `messages` what became of the save of a map to `file_name`: "The file was
// successfully saved as " + name captioned "Update" when it was written, "Could
// not write the file " + name captioned "Error" when not, each cut at 255
// characters, and nothing when the progress stopped it. True when written.
bool ShowFileOutcome(FileOutcome outcome, std::string_view file_name, MapFileMessages& messages);

}  // namespace veltrane
