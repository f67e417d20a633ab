/*
 * Lists the links whose file was found only under another letter case, grouped by the name as
 * written, and turns that list into the summary text.
 */
#include "report/case_mismatches.h"

#include <unordered_map>

#include "report/linked_target.h"

namespace veltrane {

std::vector<CaseMismatch> CollectCaseMismatches(const SiteMap& map,
                                                const NameOnDiskLookup& name_on_disk) {
  std::vector<CaseMismatch> mismatches;
  std::unordered_map<std::string, std::size_t> by_written;
  ForEachNodeFacts(map, name_on_disk, [&](const NodeFacts& facts) {
    if (!facts.Node->FoundIgnoringCase) return;
    // The size is the index a new entry will get, so the push must follow at once: two links
    // writing "A.html" then share one entry with a count of 2.
    auto [it, inserted] = by_written.emplace(SiteName(map, *facts.Node), mismatches.size());
    if (inserted) mismatches.push_back({it->first, facts.NameOnDisk, 0});
    ++mismatches[it->second].LinkCount;
  });
  return mismatches;
}

std::string CaseMismatchesText(const std::vector<CaseMismatch>& mismatches) {
  if (mismatches.empty()) return {};
  std::string text =
      "Did you mean (found only ignoring letter case; a case-sensitive server will not find "
      "them):\n";
  for (const CaseMismatch& m : mismatches) {
    text.append("  ").append(m.Written).append("  ->  ").append(m.NameOnDisk);
    if (m.LinkCount > 1) text.append("  (").append(std::to_string(m.LinkCount)).append(" links)");
    text.append("\n");
  }
  return text;
}

}  // namespace veltrane
