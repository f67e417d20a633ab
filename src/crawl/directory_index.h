#pragma once

#include <string>
#include <string_view>

#include "model/str255.h"

namespace veltrane {

// The path, below the base directory and written as a link's path is, whose file
// name is the directory `below_base` (a file name below the base directory, after
// the cut and the decoding) followed by its index file `index`: "%", "#", "?" and
// "\" of the directory are written as percent escapes, so that forming the name
// gives the directory back byte for byte.
std::string IndexFileBelowBase(std::string_view below_base, std::string_view index);

// Where the index page `index` of the directory that the link `path` names is read:
// `path` without its query and fragment, a "\" unless it is empty or ends in one
// (or in "/"), then `index`; cut at 255 characters.
Str255 IndexPagePath(const Str255& path, std::string_view index);

}  // namespace veltrane
