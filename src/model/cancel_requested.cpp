#include "model/cancel_requested.h"

namespace veltrane {

bool CancelRequested = false;

}  // namespace veltrane
