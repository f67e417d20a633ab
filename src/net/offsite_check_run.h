#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/offsite_addresses.h"
#include "model/offsite_result.h"
#include "net/offsite_checker.h"

namespace veltrane {

// What a check of offsite addresses is asked to do, the defaults being those of
// both programs.
struct OffsiteCheckSettings {
  int Connections = 64;   // requests at once, all hosts together
  int PerHost = 4;        // requests at once to one host name
  double Timeout = 20.0;  // seconds a request has, at most 10 of them to connect
  int Retries = 2;
  std::vector<std::pair<int, int>> Accept = {{200, 299}};
  double CacheAge = 86400.0;  // seconds a kept answer is used
  // The addresses not asked: each an ECMAScript regular expression, searched anywhere.
  std::vector<std::string> Exclude;
  std::string CaFile;  // empty: the system's certificates
  bool Insecure = false;
  std::string UserAgent;  // empty: OffsiteUserAgent of the program that asks
};

// The User-Agent a program sends when none is given: "<program>/<version>".
std::string OffsiteUserAgent(std::string_view program);

// The addresses of a map that a check asks (the http and https ones, in the order of
// the map's table) and what is known of each beforehand.
struct OffsiteCheckPlan {
  std::vector<std::uint32_t> Ids;  // their entries in the map's OffsiteUrls
  std::vector<std::string> Urls;   // their addresses
  // For each, a result with Cached set that stands for asking; else a default result.
  std::vector<OffsiteResult> Known;
};

// The plan of a check of `addresses`, nothing known.
OffsiteCheckPlan PlanOffsiteCheck(const OffsiteAddresses& addresses);

// Asks the plan's addresses over libcurl, as `settings` and `program` (whose
// OffsiteUserAgent is sent without a UserAgent) say, and returns their results in
// the plan's order. Reads nothing of a map, so that it may run on a thread of its
// own. `cancelled` and `progress` are called on the calling thread, as
// OffsiteChecker::Check calls them: once `cancelled` is true the rest are unchecked
// ("cancelled").
std::vector<OffsiteResult> RunOffsiteCheck(
    const OffsiteCheckSettings& settings, std::string_view program, const OffsiteCheckPlan& plan,
    const std::function<bool()>& cancelled,
    const std::function<void(const OffsiteCheckProgress&)>& progress);

// Records `results` (one for each address of `plan`) in `addresses`, which is then
// Checked; an address of another scheme has no result.
void RecordOffsiteCheck(OffsiteAddresses& addresses, const OffsiteCheckPlan& plan,
                        const std::vector<OffsiteResult>& results);

// "Checking offsite addresses: D of N, H hosts busy" ("1 host busy").
std::string OffsiteProgressText(const OffsiteCheckProgress& progress);

}  // namespace veltrane
