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
  // The text after the link's "#", when it has one; the page names no fragment.
  bool HasFragment = false;
  std::string Fragment;
  // The link as its page wrote it, where the crawl kept that (a missing link); else
  // empty.
  std::string Written;
  // The link's ".." climbed above the base directory.
  bool AboveBase = false;
};

// The name of `node`'s file as the file system knows it below the base directory:
// "/" between directories, escapes decoded, query and fragment left out; "/" for
// the base directory itself. For an offsite node, its DisplayText.
std::string SiteName(const SiteMap& map, const LinkNode& node);

// The SiteName of an on-site link's `path` (a node's Path), below any base directory.
std::string SiteNameOfPath(std::string_view path);

// The link that `node` is under its page: the page's SiteName, the link's line, its
// fragment and, where the map kept it, the link as written. Page empty for the root.
LinkFrom LinkFromOf(const SiteMap& map, const LinkNode& node);

// Records the link that `node` is under its page: the page's SiteName and the link's
// line in `from`, and the page's SiteName in `pages` when `seen` does not hold it
// yet. Nothing for the root, which no page links to.
void RecordLinkFrom(const SiteMap& map, const LinkNode& node, std::vector<LinkFrom>& from,
                    std::vector<std::string>& pages, std::unordered_set<std::string>& seen);

// The note a list gives a target after its name: the link as written, unless it
// reads as `name`, and ", above BASE_DIR" when it climbed above the base directory;
// empty when there is nothing to say. A written form that the crawl did not keep
// (`as_kept` false) is a Path, whose "\" is shown as "/".
std::string WrittenNote(std::string_view name, std::string_view written, bool as_kept,
                        bool above_base);

// The lines that a report list gives one target: the number of links, the target's
// name and, when `note` is not empty, "(note)", and "(also)" when that is not empty;
// then each linking page once, with the line of its first link, at most five, and
// "and N more pages" for the rest. Appended to `text`.
void AppendLinkedTarget(std::string& text, std::int64_t links, std::string_view name,
                        std::string_view note, const std::vector<LinkFrom>& from,
                        std::string_view also = {});

// `n` in decimal digits with a "," between each three ("1,306").
std::string GroupedNumber(std::uint64_t n);

}  // namespace veltrane
