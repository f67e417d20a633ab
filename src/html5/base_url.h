#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// Where a site is published, as one URL gives it (https://docs.python.org/3/).
struct BaseUrl {
  std::string Scheme;      // lower case
  std::string Host;        // lower case; user and port dropped
  std::string PathPrefix;  // begins and ends with "/"
};

// Reads `text` as an absolute URL with a host, or as a file: URL of this machine
// (host empty or "localhost", which is dropped); its path is the directory the site
// is published under, a final "/" implied; an IPv6 host in its canonical form
// ("[::1]"). Nothing for a text that is not such a URL (an unclosed "[", a port
// above 65535), or that has a query or fragment.
std::optional<BaseUrl> ParseBaseUrl(std::string_view text);

}  // namespace veltrane
