/*
 * Answers Qt's print dialog by finding its controls by object name. The work runs as an
 * AnswerNextModal callback: it first records what the dialog shows, then cancels or fills in the
 * choice and presses Print. Recording comes first so that `seen` holds the dialog's own values,
 * also when it is cancelled.
 */
#include "print_dialog_answer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "modal_helper.h"

namespace veltrane::testing {
namespace {

// Null when no child has both this name and this type, so callers test the result.
template <typename T>
T* Named(QWidget* root, const char* name) {
  return root->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

void AnswerPrintDialog(const PrintChoice& choice, PrintDialogSeen* seen) {
  // `choice` is copied because the callback runs after this function has returned; `seen` stays a
  // pointer.
  AnswerNextModal([choice, seen](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    auto* from = Named<QSpinBox>(modal, "from");
    auto* to = Named<QSpinBox>(modal, "to");
    if (seen != nullptr) {
      seen->Shown = true;
      if (auto* printers = Named<QComboBox>(modal, "printers"))
        seen->PrinterName = printers->currentText();
      if (auto* file = Named<QLineEdit>(modal, "filename")) seen->File = file->text();
      const auto offered = [modal](const char* name) {
        QWidget* w = modal->findChild<QWidget*>(QString::fromLatin1(name));
        // isHidden looks at the widget's own state, so an option in a collapsed part of the dialog
        // can still count.
        return w != nullptr && !w->isHidden() && w->isEnabled();
      };
      seen->OffersFromTo = offered("printRange");
      seen->OffersOtherRanges =
          offered("printSelection") || offered("printCurrentPage") || offered("pagesRadioButton");
      seen->OffersCopies = offered("copies");
      seen->OffersCollation = offered("collate");
      // The limits of the box are recorded, not its current value.
      if (from != nullptr) {
        seen->FirstPage = from->minimum();
        seen->LastPage = from->maximum();
      }
    }
    if (choice.Cancel || dialog == nullptr) {
      if (dialog != nullptr) dialog->reject();
      return;
    }
    if (choice.From > 0 && from != nullptr && to != nullptr) {
      if (auto* range = Named<QRadioButton>(modal, "printRange")) range->setChecked(true);
      from->setValue(choice.From);
      to->setValue(choice.To);
    }
    if (auto* copies = Named<QSpinBox>(modal, "copies")) copies->setValue(choice.Copies);
    if (auto* collate = Named<QCheckBox>(modal, "collate")) collate->setChecked(choice.Collate);
    if (!choice.File.isEmpty())
      if (auto* file = Named<QLineEdit>(modal, "filename")) file->setText(choice.File);
    // Without a button of that text, accepting the dialog does the same job.
    if (!ClickButton(modal, QStringLiteral("Print"))) dialog->accept();
    // Not reached after Cancel.
    if (choice.AfterAnswer) choice.AfterAnswer();
  });
}

}  // namespace veltrane::testing
