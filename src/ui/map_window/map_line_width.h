#pragma once

#include <cstdint>

#include "model/offsite_addresses.h"
#include "ui/shared/map_line_index.h"

namespace veltrane {

// The width in columns of the widest line of a map as the view draws it: five
// columns a level, then the characters of the name as it is shown (at most 255
// bytes of it) and, with `checked`, the mark of a checked offsite address. 0 for an
// empty index.
std::int64_t WidestLineColumns(const MapLineIndex& lines,
                               const OffsiteAddresses* checked = nullptr);

}  // namespace veltrane
