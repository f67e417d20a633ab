#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/offsite_result.h"

namespace veltrane {

// One answer kept between runs, and when it was got (seconds since 1970).
struct CachedAnswer {
  OffsiteResult Result;
  std::int64_t CheckedAt = 0;
};

// The answers of earlier checks that are worth keeping (ok and redirected), by address.
using OffsiteCache = std::unordered_map<std::string, CachedAnswer>;

// Reads the cache file `file_name` into `cache`. A file that does not exist is an
// empty cache; false, with `error` saying why, for one that cannot be read or is not
// a cache that veltrane-map wrote.
bool ReadOffsiteCache(const std::string& file_name, OffsiteCache& cache, std::string& error);

// Writes `cache` as JSON to a temporary file beside `file_name` and renames it over
// `file_name`; false, with `error` saying why, when that fails (the old file stays).
bool WriteOffsiteCache(const std::string& file_name, const OffsiteCache& cache, std::string& error);

}  // namespace veltrane
