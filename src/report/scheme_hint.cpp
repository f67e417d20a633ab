#include "report/scheme_hint.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/ascii.h"
#include "model/tree_walk.h"
#include "report/linked_target.h"

namespace veltrane {
namespace {

// The schemes of web pages' links seen most, by IANA's URI scheme registry.
constexpr std::string_view kSchemes[] = {
    "http", "https", "ftp",    "ftps",   "sftp", "mailto", "javascript", "tel",    "data",
    "file", "news",  "nntp",   "irc",    "ircs", "sms",    "ssh",        "git",    "svn",
    "ws",   "wss",   "gopher", "telnet", "xmpp", "geo",    "magnet",     "webcal", "callto",
};

bool IsSchemeName(const std::string& name) {
  return std::find(std::begin(kSchemes), std::end(kSchemes), name) != std::end(kSchemes);
}

}  // namespace

std::string SchemeAsFileNameText(const SiteMap& map) {
  std::int64_t links = 0;
  std::vector<std::string> schemes;
  // The crawl counts every missing link as it marks it: a map with none is not walked,
  // and the walk ends at the last of them. Only a missing link's name is formed.
  std::int64_t missing_left = map.MissingCount;
  for (const WalkStop& stop : TreeWalk(map)) {
    if (missing_left <= 0) break;
    const LinkNode& node = *stop.Node;
    if (KindOf(node) != LinkKind::Missing || map.IsExcluded(node)) continue;
    --missing_left;
    const std::string name = AsciiLowered(SiteName(map, node));
    if (!IsSchemeName(name)) continue;
    ++links;
    if (std::find(schemes.begin(), schemes.end(), name) == schemes.end()) schemes.push_back(name);
  }
  if (links == 0) return {};
  std::string text =
      std::to_string(links) + " links use a scheme the classic scanner reads as a file name (";
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    if (i > 0) text += ", ";
    text += schemes[i];
  }
  return text + "): try --html5.";
}

}  // namespace veltrane
