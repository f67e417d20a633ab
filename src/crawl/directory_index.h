#pragma once

#include <string>
#include <string_view>

#include "model/str255.h"

namespace veltrane {

// The path, below the base directory and written as a link's path is, whose file
// name is the directory `below_base` (a file name below the base directory, after
// the cut and the decoding) followed by its index file `index`: "%", "#", "?" and
// "\" of both are written as percent escapes, so that forming the name gives them
// back byte for byte (the index file "a?b.htm" is not the page "a.htm" with a query).
std::string IndexFileBelowBase(std::string_view below_base, std::string_view index);

// Where the index page `index` of the directory `below_base` (as IndexFileBelowBase
// takes it) is read: the path IndexFileBelowBase gives with every "/" turned into
// "\", cut at 255 characters. However the link spelled the directory ("docs",
// "docs\", "docs\.\", "x\..\docs"), its index page has this one path.
Str255 IndexPagePath(std::string_view below_base, std::string_view index);

}  // namespace veltrane
