#pragma once

#include <string_view>

#include "model/str255.h"

namespace veltrane {

// A map's BaseDir for a directory as the user named it: a final "\" is added
// unless the text already ends in one, so an empty text becomes "\"; nothing else
// changes (no trimming, and a final "/" is not taken for a separator).
Str255 FormBaseDir(std::string_view dir);

}  // namespace veltrane
