/*
 * Shows the progress of a print job and records whether the user cancelled it. The Cancel button,
 * Escape and a close by the user all end in reject, which sets a flag that the job polls through
 * Cancelled. The box does not stop the job or delete itself; it only hides. A close that comes
 * from the program is passed on to the owner's window instead.
 */
#include "platform/print_abort_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fixed_size_dialog.h"

namespace veltrane {

PrintAbortDialog::PrintAbortDialog(QWidget* owner, const QString& title, const QString& printer,
                                   const QString& port)
    : QDialog(owner), page_label_(new QLabel(this)) {
  setObjectName(QStringLiteral("PrintAbortDialog"));
  setWindowTitle(QStringLiteral("Printing"));
  setModal(false);
  KeepDialogSize(this);
  auto* layout = new QVBoxLayout(this);
  auto* title_label = new QLabel(
      title.isEmpty() ? QStringLiteral("Printing") : QStringLiteral("Printing \"%1\"").arg(title),
      this);
  title_label->setObjectName(QStringLiteral("title"));
  auto* printer_label = new QLabel(port.isEmpty() ? QStringLiteral("on %1").arg(printer)
                                                  : QStringLiteral("on %1 (%2)").arg(printer, port),
                                   this);
  printer_label->setObjectName(QStringLiteral("printer"));
  // The document's title and the printer's name and port are shown as they are,
  // never taken for markup.
  title_label->setTextFormat(Qt::PlainText);
  printer_label->setTextFormat(Qt::PlainText);
  page_label_->setObjectName(QStringLiteral("page"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &PrintAbortDialog::reject);
  layout->addWidget(title_label);
  layout->addWidget(printer_label);
  layout->addWidget(page_label_);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void PrintAbortDialog::SetPage(int page) {
  page_label_->setText(QStringLiteral("Page %1").arg(page));
}

// Does not call QDialog::reject: the object has to stay alive and readable until the job has seen
// the flag.
void PrintAbortDialog::reject() {
  cancelled_ = true;
  hide();
}

void PrintAbortDialog::closeEvent(QCloseEvent* event) {
  // A spontaneous event comes from the window system, so the user closed the box;
  // QDialog::closeEvent then calls reject while the box is visible. A box without a parent has no
  // owner to ask, so any close of it cancels too.
  if (event->spontaneous() || parentWidget() == nullptr) {
    QDialog::closeEvent(event);
    return;
  }
  // Not the user's: the owner decides, and a main window closes once the job is over.
  event->ignore();
  parentWidget()->window()->close();
}

}  // namespace veltrane
