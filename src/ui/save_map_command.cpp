#include "ui/save_map_command.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <string>

#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"
#include "platform/windows_directory.h"
#include "ui/map_format_save.h"
#include "ui/map_save_types.h"

namespace veltrane {

const char* const kMapFileType = kMapSaveTypes.front().Text;

namespace {

// What the save dialog was answered: the file's name (empty when the dialog was
// cancelled) and the type chosen.
struct MapFileChoice {
  QString File;
  const MapSaveType* Type = &kMapSaveTypes.front();
};

QStringList SaveTypeTexts() {
  QStringList texts;
  for (const MapSaveType& type : kMapSaveTypes) texts << QLatin1String(type.Text);
  return texts;
}

// The type whose text is `text`; the first one when none is.
const MapSaveType* SaveTypeOf(const QString& text) {
  for (const MapSaveType& type : kMapSaveTypes)
    if (text == QLatin1String(type.Text)) return &type;
  return &kMapSaveTypes.front();
}

MapFileChoice AskForMapFile(QWidget* owner) {
  // Each type's text names its pattern in parentheses, which is where Qt reads
  // it from; the list matches it without regard to letter case. A name typed
  // without a suffix gets the chosen type's. Saving over an existing file asks
  // first.
  QFileDialog dialog(owner, QString(), QDir::currentPath());
  dialog.setObjectName(QStringLiteral("SaveMapDialog"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(SaveTypeTexts());
  dialog.selectNameFilter(QLatin1String(kMapFileType));
  dialog.setDefaultSuffix(QLatin1String(kMapSaveTypes.front().Suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& text) {
    dialog.setDefaultSuffix(QLatin1String(SaveTypeOf(text)->Suffix));
  });
  dialog.selectFile(QString());
  KeepDialogSize(&dialog);
  const InputHandBack input_before(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  MapFileChoice choice;
  if (!accepted) return choice;
  const QStringList files = dialog.selectedFiles();
  if (!files.isEmpty()) choice.File = files.front();
  choice.Type = SaveTypeOf(dialog.selectedNameFilter());
  return choice;
}

}  // namespace

bool SaveMapCommand(const SiteMap& map, QWidget* owner, const ReportRunOptions& run) {
  QDir::setCurrent(GetWindowsDirectory());
  const MapFileChoice choice = AskForMapFile(owner);
  if (choice.File.isEmpty()) return false;
  return SaveMapInFormat(choice.Type->Format, map, run, choice.File, owner);
}

}  // namespace veltrane
