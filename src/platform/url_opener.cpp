/*
 * Keeps the replacement opener in a function-local static, created on first use; while one is set,
 * its result becomes OpenUrl's answer.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace veltrane {
namespace {

UrlOpenerHook& Hook() {
  static UrlOpenerHook hook;
  return hook;
}

}  // namespace

bool OpenUrl(const QUrl& url) {
  if (Hook()) return Hook()(url);
  return QDesktopServices::openUrl(url);
}

UrlOpenerHook SetUrlOpenerHook(UrlOpenerHook hook) {
  UrlOpenerHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace veltrane
