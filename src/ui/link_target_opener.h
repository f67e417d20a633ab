#pragma once

#include <QUrl>
#include <functional>
#include <optional>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// What a map line opens: for an on-site link, its file when it exists (where the
// crawl found it only by ignoring letter case, as it stands on disk), as a file:
// URL; for an offsite link, its address (Scheme "://" Host "/" Path). Nothing for
// a missing link, a link into a page ("#top") or a file that is not there now.
std::optional<QUrl> LinkTarget(const SiteMap& map, const LinkNode& node);

// Opens the target of `node` in the desktop's default program for it (a page in
// the browser) and returns true; false, opening nothing, when it has none or the
// desktop could not open it.
bool OpenLinkTarget(const SiteMap& map, const LinkNode& node);

// A replacement for the desktop's opener (for tests): called with each URL
// instead. Returns the previous hook; an empty hook opens through the desktop.
using UrlOpenerHook = std::function<bool(const QUrl&)>;
UrlOpenerHook SetUrlOpenerHook(UrlOpenerHook hook);

}  // namespace veltrane
