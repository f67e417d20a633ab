#pragma once

#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "model/offsite_result.h"
#include "net/transport.h"

namespace veltrane {

// The limits and rules of a check.
struct OffsiteCheckOptions {
  int Connections = 64;           // transfers at once, all hosts together
  int PerHost = 4;                // transfers at once to one host name
  int Retries = 2;                // after a timeout, a reset, a 5xx, 408 or 429
  double FirstRetryWait = 1.0;    // seconds; doubled for each retry after
  double RetryAfterLimit = 60.0;  // the longest Retry-After that is waited for
  int MaxRedirects = 10;
  std::vector<std::pair<int, int>> Accepted = {{200, 299}};
  // An address that one of these matches (anywhere in it) is not asked.
  std::vector<std::regex> Exclude;
  // Seconds since 1970, against which a Retry-After date is read.
  std::function<std::int64_t()> WallClock;
};

// How far a check has come, for a progress line.
struct OffsiteCheckProgress {
  std::size_t Done = 0;
  std::size_t All = 0;
  std::size_t HostsBusy = 0;
};

// Asks each address once over a Transport and says what it turned out to be.
// Transfers wait in a queue of their host and start only when their host has a free
// place (so that waiting never uses up a request's time) and the whole check has one;
// a redirect is followed as a new transfer in the queue of its target's host, a loop
// or more than MaxRedirects hops making the address broken; a retry waits
// FirstRetryWait, doubled each time, and a 429's Retry-After (when not over
// RetryAfterLimit) holds back its whole host for that long. A host name that does
// not resolve is broken while another name resolves to an address with a route
// (a name under "invalid", which never resolves, always),
// and unchecked ("network unavailable") when none does (addresses such as 127.0.0.2
// resolve nothing, and a name that leads to a loopback address, such as `localhost`,
// resolves without a network); an address without a route is unchecked too,
// "network unavailable" when no transfer at all reached a server beyond loopback.
class OffsiteChecker {
 public:
  OffsiteChecker(Transport& transport, OffsiteCheckOptions options);

  // The results of `urls` (distinct), in their order. `known[i]`, when it holds a
  // result (Cached set), stands for urls[i] and it is not asked. `cancelled` is asked
  // between steps: once true, transfers under way are dropped and every address not
  // yet answered is unchecked ("cancelled"). `progress` hears of each step.
  std::vector<OffsiteResult> Check(
      const std::vector<std::string>& urls, const std::vector<OffsiteResult>& known,
      const std::function<bool()>& cancelled,
      const std::function<void(const OffsiteCheckProgress&)>& progress);

 private:
  Transport& transport_;
  OffsiteCheckOptions options_;
};

}  // namespace veltrane
