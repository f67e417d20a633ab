#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/linked_target.h"

namespace veltrane {

// One checked offsite address and the links that point at it.
struct OffsiteTarget {
  std::uint32_t Id = 0;  // its entry in the map's OffsiteUrls
  std::int64_t LinkCount = 0;
  // DisplayText of each page that holds such a link, each page once, in walk order.
  std::vector<std::string> Pages;
  // Every link to it, in walk order: the SiteName of its page and its line there.
  std::vector<LinkFrom> From;
};

// The checked offsite addresses of a map (those with a result in its OffsiteUrls),
// most linked first, then by address in byte order. Empty for a map not checked.
std::vector<OffsiteTarget> CollectOffsiteTargets(const SiteMap& map);

// "N offsite addresses checked: A ok, R redirected, B broken, U unchecked".
std::string OffsiteCountsLine(const OffsiteAddresses& addresses);

// The status of a result as a report shows it: its code, else its reason.
std::string OffsiteStatusText(const OffsiteResult& result);

// The broken addresses, as the missing links are listed ("Broken offsite links, most
// linked first:", each address with its status or reason, then its pages), or "No
// broken offsite links"; then the redirected ones with the address they end at
// ("Redirected offsite links, most linked first:"), when there are any.
std::string OffsiteTargetsText(const std::vector<OffsiteTarget>& targets,
                               const OffsiteAddresses& addresses);

}  // namespace veltrane
