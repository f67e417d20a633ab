/*
 * Saves a map in a chosen format: it prepares the context the writers need, computes the output's
 * size, and gives RunSave a callback that writes the file and reports the outcome.
 */
#include "ui/map_format_save.h"

#include <QFile>
#include <string>

#include "mapfile/file_outcome_message.h"
#include "mapfile/whole_file_writer.h"
#include "report/name_on_disk.h"
#include "ui/map_file_message_boxes.h"

namespace veltrane {

bool SaveMapInFormat(MapFileFormat format, SiteMap& map, const ReportRunOptions& run,
                     const QString& file, QWidget* owner, std::uint64_t threshold) {
  ReportContext context;
  context.Run = run;
  context.NameOnDisk = MakeNameOnDiskLookup();
  const std::string name = QFile::encodeName(file).toStdString();
  MapFileMessageBoxes messages;
  const std::uint64_t size = MapFormatSize(format, map, context);
  // Captures the locals by reference, so it must not be called after this function has returned.
  const SaveWriting write = [&](WriteProgress* progress) {
    const FileOutcome outcome = WriteWholeFile(
        name, [&](OutputBuffer& out) { WriteMapFormat(format, map, context, out); }, progress);
    return ShowFileOutcome(outcome, name, messages);
  };
  return RunSave(map, file, size, owner, write, threshold);
}

}  // namespace veltrane
