/*
 * Saves a map by passing SaveToFile a callback that renders its text; WriteWholeFile runs it and
 * decides the outcome, returned with the name.
 */
#include "mapfile/map_file_writer.h"

#include <string>

#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/whole_file_writer.h"

namespace veltrane {

MapFileOutcome MapFileWriter(const SiteMap& map, std::string_view file_name,
                             WriteProgress* progress) {
  // The callback can hold `map` by reference because it runs before SaveToFile returns.
  return SaveToFile(
      file_name, [&map](OutputBuffer& out) { MapTextWriter(kMapFileStyle).Write(map, out); },
      progress);
}

MapFileOutcome SaveToFile(std::string_view file_name,
                          const std::function<void(OutputBuffer&)>& write,
                          WriteProgress* progress) {
  MapFileOutcome outcome;
  outcome.What = WriteWholeFile(file_name, write, progress);
  outcome.FileName = std::string(file_name);
  return outcome;
}

}  // namespace veltrane
