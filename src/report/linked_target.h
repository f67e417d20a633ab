#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// One link to a target of a report: the page that holds it and its line there.
struct LinkFrom {
  std::string Page;        // the page's name below the base directory (SiteName)
  std::uint32_t Line = 0;  // 0 when not known
};

// The name of `node`'s file as the file system knows it below the base directory:
// "/" between directories, escapes decoded, query and fragment left out; "/" for
// the base directory itself. For an offsite node, its DisplayText.
std::string SiteName(const SiteMap& map, const LinkNode& node);

// Records the link that `node` is under its page: the page's SiteName and the link's
// line in `from`, and the page's DisplayText in `pages` when `seen` does not hold it
// yet. Nothing for the root, which no page links to.
void RecordLinkFrom(const SiteMap& map, const LinkNode& node, std::vector<LinkFrom>& from,
                    std::vector<std::string>& pages, std::unordered_set<std::string>& seen);

// The lines that a report list gives one target: the number of links, the target's
// name and, where the link as written (`written`, its "\" shown as "/") says
// something else, that too, and `note` in brackets when it is not empty; then each
// linking page once, with the line of its first link, at most five, and "and N more
// pages" for the rest. Appended to `text`.
void AppendLinkedTarget(std::string& text, std::int64_t links, std::string_view name,
                        std::string_view written, const std::vector<LinkFrom>& from,
                        std::string_view note = {});

}  // namespace veltrane
