#pragma once

#include <string_view>

#include "mapfile/map_file_outcome.h"
#include "model/str255.h"

namespace veltrane {

// The message the window program shows for a save: "The file was successfully
// saved as " + the name captioned "Update", or "Could not write the file " + the
// name captioned "Error", the text cut at 255 characters.
struct MapFileMessage {
  Str255 Text;
  std::string_view Caption;
};

MapFileMessage MapFileOutcomeMessage(const MapFileOutcome& outcome);

// Shows that message in a message box with an OK button only, owned by the
// application's main window (unowned when there is none).
void ShowMapFileOutcome(const MapFileOutcome& outcome);

}  // namespace veltrane
