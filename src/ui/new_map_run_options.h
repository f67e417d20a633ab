#pragma once

#include <string>
#include <vector>

#include "report/report_context.h"

namespace veltrane {

// The options of the New Map that just ran, as a JSON map records them: the
// four fields as typed, the two boxes, and whether the crawl (or the check) was cancelled.
ReportRunOptions NewMapRunOptions();

// The pages that stand for a directory in the New Map crawl: those of --html5 with
// the box "Read pages as HTML5" set, none without (IndexFilesOf).
std::vector<std::string> NewMapIndexFiles();

}  // namespace veltrane
