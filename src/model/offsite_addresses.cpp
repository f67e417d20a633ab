#include "model/offsite_addresses.h"

namespace veltrane {

void OffsiteAddresses::Record(const LinkNode& node, std::string_view address) {
  const auto [entry, added] = ids_.try_emplace(std::string(address), Size());
  if (added) addresses_.push_back(entry->first);
  of_node_[&node] = entry->second;
}

std::uint32_t OffsiteAddresses::IdOf(const LinkNode& node) const {
  const auto found = of_node_.find(&node);
  return found == of_node_.end() ? kNone : found->second;
}

}  // namespace veltrane
