/*
 * Hands out one SiteMap, made on the first call, and deletes it only in builds that check for
 * leaks.
 */
#include "cli/map_kept_to_exit.h"

namespace veltrane {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces its address sanitizer this way; Clang answers through __has_feature.
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeaksChecked = true;
#else
constexpr bool kLeaksChecked = false;
#endif
#else
constexpr bool kLeaksChecked = false;
#endif

}  // namespace

SiteMap& MapKeptToExit::Make() {
  if (map_ == nullptr) map_ = new SiteMap;
  return *map_;
}

MapKeptToExit::~MapKeptToExit() {
  if (kLeaksChecked) delete map_;
}

}  // namespace veltrane
