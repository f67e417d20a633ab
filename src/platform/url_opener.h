#pragma once

#include <QUrl>
#include <functional>

namespace veltrane {

// Hands `url` to the desktop's default program for it (a page to the browser, a
// file to the program its type opens in), through Qt's desktop services. True
// when the desktop took it.
bool OpenUrl(const QUrl& url);

// A replacement for the desktop's opener (for tests): called instead of it.
// Returns the previous hook; an empty hook hands URLs to the desktop.
using UrlOpenerHook = std::function<bool(const QUrl&)>;
UrlOpenerHook SetUrlOpenerHook(UrlOpenerHook hook);

}  // namespace veltrane
