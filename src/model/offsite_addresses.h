#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/offsite_result.h"

namespace veltrane {

struct LinkNode;

// The whole addresses of a map's offsite links, each distinct address once: scheme,
// host, port, path and query as resolved, user info dropped, without the fragment
// (which the node's Path still shows). A node's address is found from the side, by
// the node, so that the nodes stay as they are. Empty unless the crawl was asked to
// keep the addresses.
class OffsiteAddresses {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Records `address` as the whole address of `node`; the same address given for
  // another node is the same entry.
  void Record(const LinkNode& node, std::string_view address);

  // The entry of `node`'s address; kNone when none was recorded for it.
  std::uint32_t IdOf(const LinkNode& node) const;

  // What `node`'s address turned out to be; null when the addresses were not
  // checked, or none was recorded for it, or it is of another scheme than http(s).
  const OffsiteResult* ResultOf(const LinkNode& node) const;

  // The address of entry `id` (below Size()).
  const std::string& Address(std::uint32_t id) const { return addresses_[id]; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(addresses_.size()); }
  bool Empty() const { return addresses_.empty(); }

  // Whether the addresses were checked: Results then holds an entry for each
  // address, with what an http or https address turned out to be (none for others).
  bool Checked = false;
  std::vector<std::optional<OffsiteResult>> Results;

 private:
  std::vector<std::string> addresses_;
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::unordered_map<const LinkNode*, std::uint32_t> of_node_;
};

}  // namespace veltrane
