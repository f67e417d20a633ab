#pragma once

#include "model/str255.h"

namespace veltrane {

// What the user is told when a crawl found no more than the home page:
// The file "<base_dir><home_page>" does not exist or has no links.
Str255 MissingHomePageText(const Str255& base_dir, const Str255& home_page);

}  // namespace veltrane
