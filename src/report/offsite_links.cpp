/*
 * Gathers the links to checked offsite addresses and reports how those addresses fared. The
 * collecting pass tallies links under each address's id and ranks the result; the text functions
 * look the outcome and the address up again by that id. Targets must therefore be printed with the
 * same OffsiteAddresses they were collected from.
 */
#include "report/offsite_links.h"

#include <algorithm>
#include <unordered_set>

#include "report/node_facts.h"

namespace veltrane {
namespace {

struct Group {
  OffsiteTarget Target;
  std::unordered_set<std::string> SeenPages;
  bool Used = false;
};

}  // namespace

std::vector<OffsiteTarget> CollectOffsiteTargets(const SiteMap& map) {
  const OffsiteAddresses& addresses = map.OffsiteUrls;
  if (!addresses.Checked) return {};
  // One slot per address lets the id serve as the index, so no lookup by name is needed.
  std::vector<Group> groups(addresses.Size());
  ForEachNodeFacts(map, nullptr, [&](const NodeFacts& facts) {
    if (facts.Kind != NodeKind::Offsite) return;
    const std::uint32_t id = addresses.IdOf(*facts.Node);
    // kNone is not an index, so it has to be ruled out before Results is read.
    if (id == OffsiteAddresses::kNone || !addresses.Results[id]) return;
    Group& group = groups[id];
    group.Used = true;
    group.Target.Id = id;
    ++group.Target.LinkCount;
    RecordLinkFrom(map, *facts.Node, group.Target.From, group.Target.Pages, group.SeenPages);
  });
  std::vector<OffsiteTarget> targets;
  for (Group& group : groups) {
    // Slots that no link was counted in are dropped here.
    if (group.Used) targets.push_back(std::move(group.Target));
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [&](const OffsiteTarget& a, const OffsiteTarget& b) {
                     if (a.LinkCount != b.LinkCount) return a.LinkCount > b.LinkCount;
                     return addresses.Address(a.Id) < addresses.Address(b.Id);
                   });
  return targets;
}

std::string OffsiteCountsLine(const OffsiteAddresses& addresses) {
  OffsiteCounts counts;
  // This counts addresses, not links: one linked from 20 pages adds 1. Entries without a result
  // are not counted.
  for (const std::optional<OffsiteResult>& result : addresses.Results) {
    if (result) counts.Add(result->Kind);
  }
  return std::to_string(counts.All()) + " offsite addresses checked: " + std::to_string(counts.Ok) +
         " ok, " + std::to_string(counts.Redirected) + " redirected, " +
         std::to_string(counts.Broken) + " broken, " + std::to_string(counts.Unchecked) +
         " unchecked";
}

std::string OffsiteStatusText(const OffsiteResult& result) {
  // A Reason takes precedence over the number. With no Reason, 404 gives "404" and 0 gives an
  // empty text.
  if (!result.Reason.empty()) return result.Reason;
  return result.Status == 0 ? std::string() : std::to_string(result.Status);
}

std::string OffsiteTargetsText(const std::vector<OffsiteTarget>& targets,
                               const OffsiteAddresses& addresses) {
  // Two buffers let one pass split the targets while each list keeps their ranking. Other kinds go
  // into neither.
  std::string broken;
  std::string redirected;
  for (const OffsiteTarget& target : targets) {
    // The dereference relies on CollectOffsiteTargets having admitted only ids that hold a result.
    const OffsiteResult& result = *addresses.Results[target.Id];
    const std::string& url = addresses.Address(target.Id);
    if (result.Kind == OffsiteKind::Broken) {
      AppendLinkedTarget(broken, target.LinkCount, url + "  " + OffsiteStatusText(result), "",
                         target.From);
    } else if (result.Kind == OffsiteKind::Redirected) {
      std::string name = url + "  -> " + result.FinalUrl;
      if (result.Permanent) name += "  (permanent)";
      AppendLinkedTarget(redirected, target.LinkCount, name, "", target.From);
    }
  }
  std::string text = broken.empty() ? std::string("No broken offsite links\n")
                                    : "Broken offsite links, most linked first:\n" + broken;
  if (!redirected.empty()) text += "Redirected offsite links, most linked first:\n" + redirected;
  return text;
}

}  // namespace veltrane
