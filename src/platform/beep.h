#pragma once

#include <functional>

namespace veltrane {

// Sounds the system's warning beep, as when an edit box refuses a key.
void Beep();

// A replacement for the beep (for tests): called instead of it. Returns the
// previous hook; an empty hook sounds the real beep.
using BeepHook = std::function<void()>;
BeepHook SetBeepHook(BeepHook hook);

}  // namespace veltrane
