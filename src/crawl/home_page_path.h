#pragma once

#include <string_view>

#include "model/str255.h"

namespace veltrane {

// The Path of the home page for its file name as the user typed it: every "/"
// turned into "\", the separator the scanner finds the page's directory by, so that
// the relative links of a home page typed as "docs/index.htm" resolve in "docs".
Str255 HomePagePath(std::string_view typed);

}  // namespace veltrane
