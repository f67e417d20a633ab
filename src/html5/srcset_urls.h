#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// The URLs of the image candidates of a srcset attribute, in order: candidates are
// separated by commas; each is a URL (which may itself hold commas, but does not
// end in one) followed by optional descriptors ("640w", "2x"), which are dropped.
// An empty or blank text gives no URL. The steps are the HTML standard's "parse a
// srcset attribute" (in its section on images), keeping only each candidate's URL.
std::vector<std::string> SrcsetUrls(std::string_view srcset);

}  // namespace veltrane
