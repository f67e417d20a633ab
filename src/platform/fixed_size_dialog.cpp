#include "platform/fixed_size_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace veltrane {
namespace {

// Fixes the size of the dialog it watches when the dialog is shown: after the
// toolkit has given it its first size and before the window system maps it.
class SizeKeeper : public QObject {
 public:
  explicit SizeKeeper(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Show) dialog_->setFixedSize(dialog_->size());
    return false;
  }

 private:
  QWidget* dialog_;
};

}  // namespace

void KeepDialogSize(QWidget* dialog) {
  if (dialog == nullptr) return;
  dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  dialog->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  // The save and font dialogs of Qt offer a size grip of their own.
  if (auto* qt_dialog = qobject_cast<QDialog*>(dialog)) qt_dialog->setSizeGripEnabled(false);
  dialog->installEventFilter(new SizeKeeper(dialog));
}

}  // namespace veltrane
