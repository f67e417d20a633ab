#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// A map's base directory for a directory as the user named it, whole however long:
// a final "\" is added unless the text already ends in one, so an empty text becomes
// "\"; nothing else changes (no trimming, and a final "/" is not taken for a
// separator). SiteMap::SetBaseDir takes it.
std::string FormBaseDir(std::string_view dir);

}  // namespace veltrane
