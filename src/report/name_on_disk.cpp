/*
 * Builds a function that finds a file's spelling on disk; its copies share one opener.
 */
#include "report/name_on_disk.h"

#include <memory>

#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"

namespace veltrane {

NameOnDiskLookup MakeNameOnDiskLookup() {
  auto opener = std::make_shared<SiteFileOpener>();
  return [opener](const SiteMap& map, const LinkNode& node) {
    const SiteFileName name(map.FileBaseDir(), node.Path.View());
    if (!name.MayOpen()) return std::string();
    const std::string matched = opener->MatchIgnoringCase(name);
    // An empty or shorter result counts as not found; substr would throw on it.
    if (matched.size() < name.Base().size()) return std::string();
    return matched.substr(name.Base().size());
  };
}

}  // namespace veltrane
