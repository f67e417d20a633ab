#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// The base directory as the New Map command forms it, whole however long: a final
// "\" is added unless the text already ends in one, so an empty text becomes "\";
// nothing else changes (no trimming, and a final "/" is not taken for a separator).
std::string FormBaseDir(std::string_view dir);

}  // namespace veltrane
