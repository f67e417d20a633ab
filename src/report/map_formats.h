#pragma once

#include <array>
#include <string_view>

#include "report/map_format_writer.h"

namespace veltrane {

// One kind of file a map is written as, as both programs name it: the value
// veltrane-map's --format takes for it (empty where none does), the save dialog's
// text, whose pattern in parentheses names the files it lists (letter case aside),
// the suffix a name typed there without one gets, and its writer.
struct MapFormatEntry {
  std::string_view CommandLineName;
  std::string_view SaveText;
  std::string_view Suffix;
  MapFileFormat Format;
};

// Every format, the map text file first, which the save dialog chooses at first.
// --format text is the map text in UTF-8 on standard output and the map text file
// in an -o file.
inline constexpr std::array<MapFormatEntry, 5> kMapFormats{{
    {"", "Map Files (*.TXT)", "txt", MapFileFormat::MapText},
    {"text", "Map text in UTF-8 (*.txt)", "txt", MapFileFormat::Utf8Text},
    {"json", "JSON map (*.json)", "json", MapFileFormat::Json},
    {"csv", "CSV map (*.csv)", "csv", MapFileFormat::Csv},
    {"dot", "Graphviz map (*.dot)", "dot", MapFileFormat::Dot},
}};

}  // namespace veltrane
