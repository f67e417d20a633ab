/*
 * Runs Q_INIT_RESOURCE on the first call only, through a local static.
 */
#include "resources/veltrane_resources.h"

#include <QtCore/qglobal.h>

void RegisterVeltraneResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(veltrane);
    return true;
  }();
  (void)registered;
}
