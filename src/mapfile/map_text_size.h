#pragma once

#include <cstdint>

#include "mapfile/map_text_style.h"
#include "model/site_map.h"

namespace veltrane {

// The number of bytes MapTextWriter writes for `map` in `style`, counted from the
// tree without producing the text: the legend and the empty line, then each
// node's indent, connector, label and line end.
std::uint64_t MapTextSize(const SiteMap& map, const MapTextStyle& style);

}  // namespace veltrane
