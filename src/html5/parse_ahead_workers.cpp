#include "html5/parse_ahead_workers.h"

namespace veltrane {

unsigned DefaultParseAheadWorkers() { return 0; }

}  // namespace veltrane
