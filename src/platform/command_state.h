#pragma once

namespace veltrane {

// The state of a menu command. Grayed and disabled-and-grayed commands are both
// shown gray and cannot be chosen; the two are told apart only by who set them.
enum class MenuState { Enabled, Grayed, DisabledAndGrayed };

}  // namespace veltrane
