#pragma once

#include "mapfile/map_file_messages.h"

namespace veltrane {

// Shows the map file writer's messages as message boxes with an OK button only,
// owned by the application's main window (unowned when there is none).
class MapFileMessageBoxes : public MapFileMessages {
 public:
  void Show(std::string_view text, std::string_view caption) override;
};

}  // namespace veltrane
