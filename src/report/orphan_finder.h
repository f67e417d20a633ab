#pragma once

#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/node_facts.h"

namespace veltrane {

// The regular files below a map's base directory that no link of its crawl
// reached, by name below the base directory ("/" between components), sorted in
// byte order. A file counts as reached when some on-site link opened it under any
// name: exactly, only without regard to case, through a symbolic link or a hard
// link. Symbolic links are never followed while listing, so nothing outside the
// base directory is listed and a link loop cannot hang it; a symbolic link itself,
// a directory, FIFO, socket or device is never listed. Directories that cannot be
// read are passed over.
std::vector<std::string> FindOrphans(const SiteMap& map, const NameOnDiskLookup& name_on_disk);

// Text summary: "Orphans (...): N" then one name a line.
std::string OrphansText(const std::vector<std::string>& orphans);

}  // namespace veltrane
