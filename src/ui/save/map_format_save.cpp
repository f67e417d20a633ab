#include "ui/save/map_format_save.h"

#include <QFile>
#include <optional>
#include <string>
#include <vector>

#include "mapfile/map_file_writer.h"
#include "report/name_on_disk.h"
#include "report/offsite_links.h"
#include "ui/save/map_file_message_boxes.h"

namespace veltrane {

bool SaveMapInFormat(MapFileFormat format, const SiteMap& map, const ReportRunOptions& run,
                     const QString& file, QWidget* owner, std::uint64_t threshold) {
  ReportContext context;
  context.Run = run;
  context.NameOnDisk = MakeNameOnDiskLookup();
  // A checked map carries the offsite section, as veltrane-map --check-offsite writes it.
  std::vector<OffsiteTarget> offsite;
  if (map.OffsiteUrls.Checked) {
    offsite = CollectOffsiteTargets(map);
    context.Offsite = &offsite;
  }
  const std::string name = QFile::encodeName(file).toStdString();
  std::optional<MapFileOutcome> outcome;
  const SaveWriting write = [&](WriteProgress* progress) {
    outcome = SaveToFile(
        name, [&](OutputBuffer& out) { WriteMapFormat(format, map, context, out); }, progress);
    return outcome->Saved();
  };
  RunSave(file, MapFormatSize(format, map, context), owner, write, threshold);
  // Nothing more is said when the size question was answered Cancel or the
  // progress window's Cancel stopped the writing.
  if (outcome && outcome->What != FileOutcome::Cancelled) ShowMapFileOutcome(*outcome);
  return outcome && outcome->Saved();
}

}  // namespace veltrane
