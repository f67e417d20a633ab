#pragma once

#include <QString>
#include <cstdint>

#include "model/site_map.h"
#include "report/map_format_writer.h"
#include "report/report_context.h"
#include "ui/save/large_save.h"

class QWidget;

namespace veltrane {

// Saves `map` as a file of `format` named `file`, replacing one of that name: as
// RunSave saves (a question, progress and Cancel above `threshold`), then the message
// the map text file ends in, "Update" or "Error" (none after a Cancel). The JSON
// map records `run` as the options of the run. Returns whether it was saved.
bool SaveMapInFormat(MapFileFormat format, const SiteMap& map, const ReportRunOptions& run,
                     const QString& file, QWidget* owner,
                     std::uint64_t threshold = kLargeSaveBytes);

}  // namespace veltrane
