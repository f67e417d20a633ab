#pragma once

#include <string>

#include "model/site_map.h"

namespace veltrane {

// The classic scanner reads "https://host/x" and "mailto:me@host" as links to
// files named "https" and "mailto", which are then missing. The line that says how
// many missing links of `map` name such a file (a URL scheme's name, in any letter
// case) and which schemes, in the order first met: "N links use a scheme the
// classic scanner reads as a file name (https, mailto): try --html5."; empty when
// there is none. Reads the map's MissingCount as the crawl keeps it: a map with no
// missing link counted is not walked.
std::string SchemeAsFileNameText(const SiteMap& map);

}  // namespace veltrane
