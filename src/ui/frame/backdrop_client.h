#pragma once

#include "platform/mdi_client.h"

namespace veltrane {

// The MDI client that shows BackdropBitmap 1:1 at its top-left corner, neither
// stretched nor tiled; beyond the bitmap, and when it failed to load, the system
// background shows.
class BackdropClient : public MdiClient {
  Q_OBJECT
 public:
  explicit BackdropClient(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace veltrane
