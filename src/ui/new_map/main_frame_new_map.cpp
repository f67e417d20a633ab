// The frame's New Map command (101).
#include "ui/frame/main_frame.h"
#include "ui/new_map/new_map_command.h"

namespace veltrane {

void MainFrame::NewMap() { RunNewMapCommand(*this); }

}  // namespace veltrane
