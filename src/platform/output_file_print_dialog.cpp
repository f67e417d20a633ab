#include "platform/output_file_print_dialog.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

#include "platform/message_box.h"

namespace veltrane {
namespace {

// True when `file` names something that exists and is neither a plain file nor
// a directory (which the dialog itself refuses).
bool IsSpecialFile(const QString& file) {
  struct stat info;
  if (::stat(QFile::encodeName(file).constData(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

OutputFilePrintDialog::OutputFilePrintDialog(QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent) {
  // A button box tells of a click before it tells of the acceptance that starts
  // the dialog's own checks; the acceptance is held back when the file is refused.
  for (QDialogButtonBox* buttons : findChildren<QDialogButtonBox*>()) {
    connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
      if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole) return;
      if (!RefuseOutputFile()) return;
      buttons->blockSignals(true);
      const QPointer<QDialogButtonBox> guard(buttons);
      QMetaObject::invokeMethod(
          this,
          [guard] {
            if (guard) guard->blockSignals(false);
          },
          Qt::QueuedConnection);
    });
  }
}

bool OutputFilePrintDialog::RefuseOutputFile() {
  // The output file's box, enabled when the file printer is chosen.
  const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (file == nullptr || !file->isEnabled() || !IsSpecialFile(file->text())) return false;
  MessageBox(QStringLiteral("%1 is not a plain file.\nPlease choose a different file name.")
                 .arg(file->text()),
             QStringLiteral("Print"), MB_OK, this);
  return true;
}

}  // namespace veltrane
