#pragma once

#include <QProgressDialog>
#include <cstdint>

#include "mapfile/write_progress.h"
#include "ui/shared/pump_throttle.h"

namespace veltrane {

// The window shown while a large file is written: how much of it is written,
// and Cancel (Escape and a close request are Cancel too). It lets the program's
// events through at a block every 10 ms at most; a repaint of the map's view among
// them only reads the map, as the writing does. It hides once the last byte is
// written.
class SaveProgressWindow : public QProgressDialog, public WriteProgress {
  Q_OBJECT
 public:
  // `size` is the whole file in bytes.
  SaveProgressWindow(QWidget* owner, const QString& file_name, std::uint64_t size);

  bool Written(std::uint64_t bytes) override;

  static constexpr int kSteps = 1000;
  static constexpr int kEventIntervalMs = 10;

 private:
  std::uint64_t size_;
  PumpThrottle throttle_;
};

}  // namespace veltrane
