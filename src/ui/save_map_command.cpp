#include "ui/save_map_command.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <string>

#include "mapfile/map_file_writer.h"
#include "platform/input_hand_back.h"
#include "platform/windows_directory.h"
#include "ui/map_file_message_boxes.h"

namespace veltrane {

const char kMapFileType[] = "Map Files (*.TXT)";
const char kMapFilePattern[] = "MAP.TXT";

namespace {

// The chosen file's name, or empty when the dialog was cancelled.
QString AskForMapFile(QWidget* owner) {
  // Qt reads a type's patterns from its last parentheses and, with the details
  // hidden, shows only the text before them.
  const QString filter =
      QStringLiteral("%1 (%2)").arg(QLatin1String(kMapFileType), QLatin1String(kMapFilePattern));
  QFileDialog dialog(owner, QString(), QDir::currentPath(), filter);
  dialog.setObjectName(QStringLiteral("SaveMapDialog"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(QString());
  const QPointer<QWidget> input_owner(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  HandInputBackTo(input_owner);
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
  const MapFileOutcome outcome = MapFileWriter(map, name);
  ShowMapFileOutcome(outcome);
  return outcome.Saved();
}

}  // namespace veltrane
