/*
 * Rounds the primary screen's vertical logical resolution to a whole number, so 95.6 gives 96,
 * after checking that an application object exists.
 */
#include "platform/screen_resolution.h"

#include <QGuiApplication>
#include <QScreen>

namespace veltrane {

int ScreenPixelsPerInch() {
  constexpr int kWithoutScreen = 96;
  const QScreen* screen =
      QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  if (screen == nullptr) return kWithoutScreen;
  const int dpi = qRound(screen->logicalDotsPerInchY());
  return dpi > 0 ? dpi : kWithoutScreen;
}

}  // namespace veltrane
