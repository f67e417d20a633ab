#pragma once

#include <functional>
#include <string_view>

#include "mapfile/map_file_outcome.h"
#include "mapfile/output_buffer.h"
#include "mapfile/write_progress.h"
#include "model/site_map.h"

namespace veltrane {

// Writes the map text file of `map` (code page 437 pieces, CR LF) to `file_name`,
// handed to the file system whole, replacing any file of that name, and reports
// what became of it: saved when every byte was written and the file closed; could
// not write when the file cannot be created (no such directory, no access, a name
// holding a NUL byte, a name that is a directory, FIFO or device: only a regular
// file is written; no file is changed then) and also when a write or the close fails (a full disk;
// the file keeps what was written). With `progress` every block written is reported to it; when it
// stops the writing, the partly written file is removed and the save is reported stopped. Shows
// nothing and leaves the map as it is.
MapFileOutcome MapFileWriter(const SiteMap& map, std::string_view file_name,
                             WriteProgress* progress = nullptr);

// Saves any kind of map file as MapFileWriter saves the map text file: `write`
// fills `file_name` through an OutputBuffer, and what became of it is reported
// in the same way.
MapFileOutcome SaveToFile(std::string_view file_name,
                          const std::function<void(OutputBuffer&)>& write,
                          WriteProgress* progress = nullptr);

}  // namespace veltrane
