#pragma once

#include <string>
#include <unordered_set>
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
// read are passed over, and named in `unread` when it is given.
// `linked_directories`, when given, gets each directory below which some file was
// reached: its name below the base directory ending in "/", "" for the base
// directory itself.
struct UnreadDirectory {
  std::string Name;  // below the base directory, ending in "/"; "/" for the base itself
  int Error = 0;     // the errno of its opening
};
std::vector<std::string> FindOrphans(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                                     std::vector<UnreadDirectory>* unread = nullptr,
                                     std::unordered_set<std::string>* linked_directories = nullptr);

// Text summary: "Orphans (...): N" then one name a line; with `linked_directories`
// (see FindOrphans), a directory below the base directory of several files none of
// which is reached is one line, "  api/ (1,306 files)", in the place of its files.
// Then, when some directories could not be read, "Directories ... could not be
// read: N" and one a line with why.
std::string OrphansText(const std::vector<std::string>& orphans,
                        const std::vector<UnreadDirectory>& unread = {},
                        const std::unordered_set<std::string>* linked_directories = nullptr);

}  // namespace veltrane
