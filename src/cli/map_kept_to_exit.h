#pragma once

#include "model/site_map.h"

namespace veltrane {

// A SiteMap that lives until the process ends: its memory goes back to the system with
// the process, all at once, instead of node by node just before the exit. A build with
// a leak checker releases it as usual, so that the check still sees every map released.
class MapKeptToExit {
 public:
  MapKeptToExit() = default;
  MapKeptToExit(const MapKeptToExit&) = delete;
  MapKeptToExit& operator=(const MapKeptToExit&) = delete;
  ~MapKeptToExit();

  // Creates the map (once; creating a SiteMap clears CancelRequested).
  SiteMap& Make();

 private:
  SiteMap* map_ = nullptr;
};

}  // namespace veltrane
