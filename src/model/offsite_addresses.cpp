/*
 * Numbers distinct addresses in the order they are first recorded, and reaches a node's result
 * through its address's number.
 */
#include "model/offsite_addresses.h"

namespace veltrane {

void OffsiteAddresses::Record(const LinkNode& node, std::string_view address) {
  // Size() is the place a new address will take in addresses_; an address already there keeps its
  // old number.
  const auto [entry, added] = ids_.try_emplace(std::string(address), Size());
  if (added) addresses_.push_back(entry->first);
  of_node_[&node] = entry->second;
}

std::uint32_t OffsiteAddresses::IdOf(const LinkNode& node) const {
  const auto found = of_node_.find(&node);
  return found == of_node_.end() ? kNone : found->second;
}

const OffsiteResult* OffsiteAddresses::ResultOf(const LinkNode& node) const {
  if (!Checked) return nullptr;
  const std::uint32_t id = IdOf(node);
  if (id == kNone || id >= Results.size() || !Results[id]) return nullptr;
  return &*Results[id];
}

}  // namespace veltrane
