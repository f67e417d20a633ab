/*
 * Shows how far a save has come while the map's own walk is under way. Written moves the bar, lets
 * events through when the throttle is due, and answers false after Cancel. The map's Cursor and
 * Depth are shared with whatever those events run, so they are put back before Written returns.
 */
#include "ui/save_progress_window.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/fixed_size_dialog.h"

namespace veltrane {

SaveProgressWindow::SaveProgressWindow(QWidget* owner, const QString& file_name, std::uint64_t size,
                                       SiteMap& walked)
    : QProgressDialog(QStringLiteral("Saving the map as %1").arg(file_name),
                      QStringLiteral("Cancel"), 0, kSteps, owner),
      size_(std::max<std::uint64_t>(size, 1)),
      walked_(walked),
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
    const std::uint64_t step = std::min<std::uint64_t>(bytes, size_) * kSteps / size_;
    // The events let through may repaint the map's view, which leaves the map's
    // walk on its root; the writing goes on where it was.
    LinkNode* const cursor = walked_.Cursor;
    const std::int32_t depth = walked_.Depth;
    // In a modal progress dialog setValue processes events itself, so the walk's position has to
    // be taken before this call, not just before processEvents.
    setValue(static_cast<int>(step));
    QCoreApplication::processEvents();
    walked_.Cursor = cursor;
    walked_.Depth = depth;
  }
  if (wasCanceled()) return false;
  if (bytes >= size_) hide();
  return true;
}

}  // namespace veltrane
