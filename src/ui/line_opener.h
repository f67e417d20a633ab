#pragma once

#include <QUrl>

#include "model/link_node.h"
#include "model/site_map.h"
#include "report/node_facts.h"

namespace veltrane {

// What a line of the map opens: for an offsite link its address, when it is a web
// address (http or https); for an on-site link the file URL of its file on disk,
// named as the crawl names it (the name found on disk for a file found ignoring
// letter case), when that file is there. Empty for a missing link, a link into a
// page, an address of another scheme and a file that is not there (any more).
QUrl LineTarget(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk);

// Opens the line of `node` in the desktop's default program for it (OpenUrl);
// beeps when the line opens nothing or the desktop did not take it.
void OpenLine(const SiteMap& map, const LinkNode& node);

}  // namespace veltrane
