#pragma once

#include "report/report_context.h"

namespace veltrane {

// The options of the New Map that just ran, as a JSON map records them: the
// four fields as typed, and whether the crawl was cancelled.
ReportRunOptions NewMapRunOptions();

}  // namespace veltrane
