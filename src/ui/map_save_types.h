#pragma once

#include <array>

#include "report/map_format_writer.h"

namespace veltrane {

// One type the save dialog offers: its text, whose pattern in parentheses names
// the files it lists (letter case aside), the suffix a name typed without one
// gets, and the kind of file written.
struct MapSaveType {
  const char* Text;
  const char* Suffix;
  MapFileFormat Format;
};

// The save dialog's types, the map text file first, which is the one chosen at
// first; each other one is written as veltrane-map writes it.
inline constexpr std::array<MapSaveType, 5> kMapSaveTypes{{
    {"Map Files (*.TXT)", "txt", MapFileFormat::MapText},
    {"Map text in UTF-8 (*.txt)", "txt", MapFileFormat::Utf8Text},
    {"JSON map (*.json)", "json", MapFileFormat::Json},
    {"CSV map (*.csv)", "csv", MapFileFormat::Csv},
    {"Graphviz map (*.dot)", "dot", MapFileFormat::Dot},
}};

}  // namespace veltrane
