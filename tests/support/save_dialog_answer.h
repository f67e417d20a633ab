#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::testing {

// What the test saw in the save dialog.
struct SaveDialogSeen {
  bool Shown = false;
  QString Directory;
  QString FileType;    // the type shown in the dialog's list of types
  int FileTypes = 0;   // how many types the list offers
  QString Name;        // the name field
  QStringList Listed;  // the names in the file list, sorted
  QString Question;    // the question asked before replacing a file, if one was
};

// How the question before replacing an existing file is answered.
enum class ReplaceAnswer { NotAsked, Yes, No };

// Answers the next save dialog (see AnswerNextModal): types `name` and accepts
// it, or cancels when `name` is empty. Fills `seen` (which must outlive the
// dialog) when given, after waiting up to two seconds for `wait_for_listed`
// names in the file list. When the dialog asks before replacing a file, `replace`
// answers it; after No the dialog is cancelled. A `file_type` is chosen in the
// list of types first, as a user picks it with the arrow keys.
void AnswerSaveDialog(const QString& name, SaveDialogSeen* seen = nullptr, int wait_for_listed = 0,
                      ReplaceAnswer replace = ReplaceAnswer::NotAsked,
                      const QString& file_type = QString());

}  // namespace veltrane::testing
