#pragma once

#include <string_view>

#include "mapfile/map_file_messages.h"
#include "mapfile/write_progress.h"
#include "model/site_map.h"

namespace veltrane {

// Writes the map text file of `map` (code page 437 pieces, CR LF) to `file_name`,
// handed to the file system whole, replacing any file of that name. Shows "The file
// was successfully saved as " + name captioned "Update" when every byte was written
// and the file closed; otherwise "Could not write the file " + name captioned
// "Error": when the file cannot be created (no such directory, a directory of that
// name, no access, a name holding a NUL byte, a FIFO that nobody reads; no file is
// changed then) and also when a write or the close fails (a full disk; the file
// keeps what was written). Each message is cut at 255 characters. With `progress`
// every block written is reported to it; when it stops the writing, the partly
// written file is removed and no message is shown. Returns true when saved.
// Leaves Cursor on Root and Depth 0.
bool MapFileWriter(SiteMap& map, std::string_view file_name, MapFileMessages& messages,
                   WriteProgress* progress = nullptr);

}  // namespace veltrane
