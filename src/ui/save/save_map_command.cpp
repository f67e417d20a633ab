#include "ui/save/save_map_command.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <string>
#include <string_view>

#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"
#include "platform/windows_directory.h"
#include "report/map_formats.h"
#include "ui/save/map_format_save.h"

namespace veltrane {

const char* const kMapFileType = kMapFormats.front().SaveText.data();

namespace {

// What the save dialog was answered: the file's name (empty when the dialog was
// cancelled) and the type chosen.
struct MapFileChoice {
  QString File;
  const MapFormatEntry* Type = &kMapFormats.front();
};

QLatin1String Latin1(std::string_view text) {
  return QLatin1String(text.data(), static_cast<int>(text.size()));
}

QStringList SaveTypeTexts() {
  QStringList texts;
  for (const MapFormatEntry& type : kMapFormats) texts << Latin1(type.SaveText);
  return texts;
}

// The type whose text is `text`; the first one when none is.
const MapFormatEntry* SaveTypeOf(const QString& text) {
  for (const MapFormatEntry& type : kMapFormats)
    if (text == Latin1(type.SaveText)) return &type;
  return &kMapFormats.front();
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
  dialog.setDefaultSuffix(Latin1(kMapFormats.front().Suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& text) {
    dialog.setDefaultSuffix(Latin1(SaveTypeOf(text)->Suffix));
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
