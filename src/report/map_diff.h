#pragma once

#include <string>
#include <vector>

#include "model/site_map.h"

namespace veltrane {

// A link by the page that holds it and its target, both named below the base
// directory with "/" and without fragment or query (SiteName).
struct PageLink {
  std::string Page;
  std::string Target;
  friend bool operator==(const PageLink& a, const PageLink& b) {
    return a.Page == b.Page && a.Target == b.Target;
  }
};

// What a JSON map says of the run that made it, as far as a comparison depends on it.
struct MapRun {
  bool Known = false;  // the map has its "options"
  std::string BaseDir;
  std::string Home;
  bool Html5 = false;
};

// The missing links of one map, each (page, target) once, in walk order, and the
// run that made it (read from a JSON map; unknown for the map of this run).
struct MissingLinkSet {
  std::vector<PageLink> Links;
  MapRun Run;
};

// The line that warns that the earlier map `against` was made by a run unlike
// `now` (another BASE_DIR, home page or way of reading pages), whose links may then
// differ for that reason alone; empty when they agree, or the earlier run is unknown.
std::string BaselineMismatchText(const std::string& against, const MapRun& then, const MapRun& now);

// The missing links of `map`.
MissingLinkSet MissingLinksOf(const SiteMap& map);

// Reads the missing links from a JSON map that veltrane-map wrote. False, with a
// reason in `error`, when the file cannot be read (only a regular file is read: a
// FIFO, a device or a directory is not opened), holds more than 4 GiB, or is not
// such a map.
bool ReadMissingLinks(const std::string& json_file, MissingLinkSet& links, std::string& error);

// How the missing links changed between an earlier map and this one.
struct MapDiff {
  std::string Against;           // the earlier map's file name
  std::vector<PageLink> Broken;  // missing now, not then; in this map's walk order
  std::vector<PageLink> Fixed;   // missing then, not now; in the earlier map's order
};

MapDiff CompareMissingLinks(const std::string& against, const MissingLinkSet& then,
                            const MissingLinkSet& now);

// Text summary: "Broken since FILE: N" and "Fixed since FILE: N", each followed by
// "  page -> target" lines.
std::string MapDiffText(const MapDiff& diff);

}  // namespace veltrane
