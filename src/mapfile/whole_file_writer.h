#pragma once

#include <functional>
#include <string_view>

#include "mapfile/map_file_outcome.h"
#include "mapfile/output_buffer.h"
#include "mapfile/write_progress.h"

namespace veltrane {

// Creates or empties `file_name` (handed to the file system whole), has `write`
// fill it through an OutputBuffer, and closes it. The open does not wait, and only a
// regular file is written: a FIFO, a device or a directory of that name is not
// opened. When the file cannot be created nothing is
// changed; when a write or the close fails the file keeps what was written.
// With `progress` (may be null) every block written is reported to it; when it
// stops the writing, the partly written file is removed (a name that is a
// symbolic link is left, its file emptied; nothing but a regular file is ever
// removed or emptied).
// With `error`, the errno of what failed is left there (0 when written).
FileOutcome WriteWholeFile(std::string_view file_name,
                           const std::function<void(OutputBuffer&)>& write,
                           WriteProgress* progress = nullptr, int* error = nullptr);

// The same for a file opened before its bytes were known (with
// OpenRegularFileForWriting, not emptied): empties it, has `write` fill it and
// closes it, whatever becomes of the writing. `error` is the errno of what failed, or
// 0 when written.
FileOutcome WriteOpenedFile(int fd, const std::string& name,
                            const std::function<void(OutputBuffer&)>& write, int& error);

}  // namespace veltrane
