/*
 * Drives the progress shown during a save and carries Cancel back to the writing. The constructor
 * puts the window up at once, and each call of Written then moves the bar and returns false once
 * Cancel was pressed.
 */
#include "ui/save/save_progress_window.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/fixed_size_dialog.h"

namespace veltrane {

SaveProgressWindow::SaveProgressWindow(QWidget* owner, const QString& file_name, std::uint64_t size)
    : QProgressDialog(QStringLiteral("Saving the map as %1").arg(file_name),
                      QStringLiteral("Cancel"), 0, kSteps, owner),
      size_(std::max<std::uint64_t>(size, 1)),
      throttle_(SystemProgressClock(), 1, kEventIntervalMs) {
  setObjectName(QStringLiteral("SaveProgressWindow"));
  setWindowTitle(QStringLiteral("Save Map"));
  setWindowModality(Qt::ApplicationModal);
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(0);
  setValue(0);
  KeepDialogSize(this);
  show();
  QCoreApplication::processEvents();
}

bool SaveProgressWindow::Written(std::uint64_t bytes) {
  if (throttle_.Due()) {
    // The clamp keeps the step within kSteps, and size_ is at least 1, so the division holds for
    // an empty file: 50 of 200 bytes gives step 250.
    const std::uint64_t step = std::min<std::uint64_t>(bytes, size_) * kSteps / size_;
    setValue(static_cast<int>(step));
    QCoreApplication::processEvents();
  }
  if (wasCanceled()) return false;
  if (bytes >= size_) hide();
  return true;
}

}  // namespace veltrane
