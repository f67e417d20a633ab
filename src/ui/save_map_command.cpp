#include "ui/save_map_command.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <string>

#include "mapfile/map_file_writer.h"
#include "mapfile/map_text_size.h"
#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"
#include "platform/windows_directory.h"
#include "ui/large_save.h"
#include "ui/map_file_message_boxes.h"
#include "ui/map_save_type.h"

namespace veltrane {

const char kMapFileType[] = "Map Files (*.TXT)";

namespace {

struct ChosenFile {
  QString Name;  // empty when the dialog was cancelled
  MapSaveType Type = MapSaveType::MapFile;
};

// The chosen file's name and type.
ChosenFile AskForMapFile(QWidget* owner) {
  // The type's text names its pattern in parentheses, which is where Qt reads
  // it from; the list matches it without regard to letter case. Saving over an
  // existing file asks first.
  // The map text file is the first type and the one chosen; the report formats
  // follow it.
  QStringList filters;
  for (const MapSaveTypeEntry& entry : MapSaveTypes()) filters << QLatin1String(entry.Filter);
  QFileDialog dialog(owner, QString(), QDir::currentPath());
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());
  dialog.setObjectName(QStringLiteral("SaveMapDialog"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     dialog.setDefaultSuffix(QLatin1String(MapSaveTypeOf(filter).Suffix));
                   });
  dialog.selectFile(QString());
  KeepDialogSize(&dialog);
  const InputHandBack input_before(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  if (!accepted) return {};
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return {};
  return {files.front(), MapSaveTypeOf(dialog.selectedNameFilter()).Type};
}

}  // namespace

bool SaveMapCommand(const SiteMap& map, QWidget* owner, const ReportRunOptions& run) {
  QDir::setCurrent(GetWindowsDirectory());
  const ChosenFile file = AskForMapFile(owner);
  if (file.Name.isEmpty()) return false;
  const std::string name = QFile::encodeName(file.Name).toStdString();
  const ReportContext context = MapSaveContext(run);
  const auto write = MapWriting(file.Type, map, context);
  std::optional<MapFileOutcome> outcome;
  RunSave(file.Name, MapSaveSize(file.Type, map, context), owner, [&](WriteProgress* progress) {
    outcome = WriteMapFile(name, write, progress);
    return outcome->Saved();
  });
  // Nothing more is said when the size question was answered Cancel or the
  // progress window's Cancel stopped the writing.
  if (outcome && outcome->What != MapFileOutcome::Result::Stopped) ShowMapFileOutcome(*outcome);
  return outcome && outcome->Saved();
}

}  // namespace veltrane
