/*
 * Gives the shared cancel flag its one definition.
 */
#include "model/cancel_requested.h"

namespace veltrane {

// Constant-initialized, so it is valid before dynamic initialization starts.
std::atomic<bool> CancelRequested{false};

}  // namespace veltrane
