#pragma once

#include <QUrl>
#include <string>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"
#include "report/node_facts.h"

namespace veltrane {

// What a line of the map opens: for an offsite link its address, when it is a web
// address (http or https); for an on-site link the file URL of its file on disk,
// named as the crawl names it (the name found on disk for a file found ignoring
// letter case), when that file is there; for a link to a directory, the index page
// the crawl read for it, the first of `index_files` (the pages that stood for a
// directory in that crawl) that opens there. Empty for a missing link, a link into
// a page, an address of another scheme and a file that is not there (any more).
QUrl LineTarget(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk,
                const std::vector<std::string>& index_files = {});

// Opens the line of `node` in the desktop's default program for it (OpenUrl);
// beeps when the line opens nothing or the desktop did not take it.
void OpenLine(const SiteMap& map, const LinkNode& node,
              const std::vector<std::string>& index_files = {});

}  // namespace veltrane
