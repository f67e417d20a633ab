#pragma once

#include <string_view>

namespace veltrane {

// The legend that heads the map text file and every printed page, 64 characters.
inline constexpr std::string_view kMapLegend{
    "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link"};

static_assert(kMapLegend.size() == 64, "the legend is 64 characters");

}  // namespace veltrane
