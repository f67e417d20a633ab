#pragma once

#include <string_view>

namespace veltrane {

// How the map file writer tells the user what became of a save. The GUI shows
// these as message boxes (OK only, no icon) owned by the main window.
class MapFileMessages {
 public:
  virtual ~MapFileMessages() = default;
  virtual void Show(std::string_view text, std::string_view caption) = 0;
};

}  // namespace veltrane
