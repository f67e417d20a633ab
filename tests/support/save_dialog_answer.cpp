/*
 * Answers a Qt file dialog that saves, and the question it may ask before replacing a file. The
 * callback given to AnswerNextModal records the dialog, sets type and name, and accepts. Because
 * accepting can open a second modal box, the answer to that box is armed beforehand with another
 * AnswerNextModal.
 */
#include "save_dialog_answer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "modal_helper.h"

namespace veltrane::testing {
namespace {

QStringList ListedNames(QFileDialog* dialog) {
  QStringList names;
  auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (list == nullptr || list->model() == nullptr) return names;
  // Rows are read below the view's root, which is the directory shown; the model itself can hold
  // more of the file tree.
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row)
    names << list->model()->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

// Answers the question a save dialog asks before it replaces a file, if it asks.
void AnswerReplaceQuestion(ReplaceAnswer replace, SaveDialogSeen* seen) {
  // Nothing is armed here, so no waiting answer can catch a later modal widget.
  if (replace == ReplaceAnswer::NotAsked) return;
  AnswerNextModal(
      [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        if (seen != nullptr) seen->Question = box->text();
        ClickButton(box,
                    replace == ReplaceAnswer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"));
      },
      2000);
}

// Moves the list of types down to `file_type` with the arrow key.
void ChooseFileType(QFileDialog* dialog, const QString& file_type) {
  auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (types == nullptr) return;
  // Only moves down and stops at the last entry, so a type that is not found below the current one
  // leaves the last one chosen.
  while (types->currentText() != file_type && types->currentIndex() + 1 < types->count())
    QTest::keyClick(types, Qt::Key_Down);
}

}  // namespace

void AnswerSaveDialog(const QString& name, SaveDialogSeen* seen, int wait_for_listed,
                      ReplaceAnswer replace, const QString& file_type) {
  AnswerNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return;
    if (seen != nullptr) {
      seen->Shown = true;
      seen->Directory = dialog->directory().absolutePath();
      if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        seen->FileType = types->currentText();
        seen->FileTypes = types->count();
      }
      if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen->Name = field->text();
      // The file list fills while events run. A count of 0 is met at once.
      WaitUntil([&] { return ListedNames(dialog).size() >= wait_for_listed; }, 2000);
      seen->Listed = ListedNames(dialog);
    }
    if (name.isEmpty()) {
      dialog->reject();
      return;
    }
    // Chosen before the name is set, so a change this makes to the name field is overwritten.
    if (!file_type.isEmpty()) ChooseFileType(dialog, file_type);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    AnswerReplaceQuestion(replace, seen);
    // Called through QDialog, where accept is public; the virtual call still reaches the file
    // dialog's override.
    static_cast<QDialog*>(dialog)->accept();    // QFileDialog::accept, as the Save button
    // Otherwise the dialog's modal loop would go on.
    if (dialog->isVisible()) dialog->reject();  // the replacement was refused
  });
}

}  // namespace veltrane::testing
