#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/node_facts.h"

namespace veltrane {

// A name that a link writes in other letter case than the file on disk has it.
struct CaseMismatch {
  std::string Written;     // the link's SiteName, in the letter case it writes
  std::string NameOnDisk;  // below the base directory, "/" between components
  std::int64_t LinkCount = 0;
};

// Every link found only without regard to case, each written name once (with the
// number of links writing it, whatever their fragments), in walk order.
std::vector<CaseMismatch> CollectCaseMismatches(const SiteMap& map,
                                                const NameOnDiskLookup& name_on_disk);

// Text summary: "Did you mean ...:" then "  Written  ->  on disk" per line; empty
// text for an empty list.
std::string CaseMismatchesText(const std::vector<CaseMismatch>& mismatches);

}  // namespace veltrane
