#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// The URL that the content of <meta http-equiv="refresh"> sends the browser to, read
// as a browser reads it: a time ("5", "0.5"), then ";" or "," or blanks, then the
// URL, optionally after "url=" (any letter case, blanks around "=") and in quotes
// (cut at the closing quote). Empty when the content names no URL (a time alone, or
// a time not followed by a separator) or an empty one. The steps are the HTML
// standard's "shared declarative refresh steps" (in its section on the refresh
// pragma of http-equiv).
std::string RefreshTarget(std::string_view content);

}  // namespace veltrane
