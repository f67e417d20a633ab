/*
 * Routes each beep to one process-wide hook, falling back to Qt's beep while that hook is empty.
 */
#include "platform/beep.h"

#include <QApplication>

namespace veltrane {
namespace {

BeepHook& Hook() {
  static BeepHook hook;
  return hook;
}

}  // namespace

void Beep() {
  if (Hook()) {
    Hook()();
    return;
  }
  QApplication::beep();
}

BeepHook SetBeepHook(BeepHook hook) {
  BeepHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace veltrane
