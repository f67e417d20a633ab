#pragma once

#include <string>
#include <vector>

#include "report/report_context.h"
#include "ui/new_map/new_map_fields.h"

namespace veltrane {

// The options of the New Map that just ran with `fields`, as a JSON map records
// them: the four fields as typed, the two boxes, and whether the crawl (or the
// check) was cancelled.
ReportRunOptions NewMapRunOptions(const NewMapFieldsRecord& fields);

// The pages that stand for a directory in the New Map crawl: those of --html5 with
// the box "Read pages as HTML5" set, none without (IndexFilesOf).
std::vector<std::string> NewMapIndexFiles(const NewMapFieldsRecord& fields);

}  // namespace veltrane
