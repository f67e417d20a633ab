#include "report/scheme_hint.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/ascii.h"
#include "report/linked_target.h"
#include "report/node_facts.h"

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
  ForEachNodeFacts(map, nullptr, [&](const NodeFacts& facts) {
    if (facts.Kind != NodeKind::Missing) return;
    const std::string name = AsciiLowered(SiteName(map, *facts.Node));
    if (!IsSchemeName(name)) return;
    ++links;
    if (std::find(schemes.begin(), schemes.end(), name) == schemes.end()) schemes.push_back(name);
  });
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
