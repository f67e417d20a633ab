#pragma once

#include <string>

#include "model/site_map.h"

namespace veltrane::testing {

// Adds a node with `path` under `parent` (the first call makes the root) and
// returns it; the map's Cursor is left where it was. Host "site", scheme "http".
inline LinkNode& AddUnder(SiteMap& map, LinkNode* parent, const std::string& path,
                          const std::string& host = "site") {
  LinkNode* cursor = map.Cursor;
  if (parent != nullptr) map.Cursor = parent;
  LinkAddress address;
  address.Host = host;
  address.Scheme = "http";
  address.Path = path;
  LinkNode& node = map.AddLink(address);
  if (cursor != nullptr) map.Cursor = cursor;
  return node;
}

// A fresh map whose site host is "site".
inline void PrepareMap(SiteMap& map) { map.SiteHost = "site"; }

}  // namespace veltrane::testing
