#pragma once

#include <string_view>

#include "model/str255.h"

namespace veltrane {

// The map's BaseDir for the Base Directory as typed: the text with a "\"
// appended unless its last character already is one; an empty text gives "\".
// Nothing else changes (a final "/" is not taken for a separator).
Str255 BaseDirFor(std::string_view typed);

// The text of the "Error" box shown when a crawl found no more than the home
// page: The file "<base_dir><home_page>" does not exist or has no links.
Str255 MissingHomePageText(const Str255& base_dir, const Str255& home_page);

}  // namespace veltrane
