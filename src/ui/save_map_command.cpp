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

namespace veltrane {

const char kMapFileType[] = "Map Files (*.TXT)";

namespace {

// The chosen file's name, or empty when the dialog was cancelled.
QString AskForMapFile(QWidget* owner) {
  // The type's text names its pattern in parentheses, which is where Qt reads
  // it from; the list matches it without regard to letter case. Saving over an
  // existing file asks first.
  QFileDialog dialog(owner, QString(), QDir::currentPath(), QLatin1String(kMapFileType));
  dialog.setObjectName(QStringLiteral("SaveMapDialog"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(QString());
  KeepDialogSize(&dialog);
  const InputHandBack input_before(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  if (!accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

bool SaveMapCommand(const SiteMap& map, QWidget* owner) {
  QDir::setCurrent(GetWindowsDirectory());
  const QString file = AskForMapFile(owner);
  if (file.isEmpty()) return false;
  const std::string name = QFile::encodeName(file).toStdString();
  std::optional<MapFileOutcome> outcome;
  RunSave(file, MapTextSize(map, kMapFileStyle), owner, [&](WriteProgress* progress) {
    outcome = MapFileWriter(map, name, progress);
    return outcome->Saved();
  });
  // Nothing more is said when the size question was answered Cancel or the
  // progress window's Cancel stopped the writing.
  if (outcome && outcome->What != MapFileOutcome::Result::Stopped) ShowMapFileOutcome(*outcome);
  return outcome && outcome->Saved();
}

}  // namespace veltrane
