#pragma once

#include <string_view>

#include "model/str255.h"

namespace veltrane {

class MainFrame;

// File > New Map: runs the New Map dialog; after Draw Map makes a SiteMap (kept
// in the frame's CurrentMap) with BaseDir from the Base Directory, crawls it from
// the home page with the progress window, and then either shows the "Error"
// message (the tree holds no more than the home page; the map is released) or
// has the frame open a map window for it. A close or quit request during the
// crawl cancels it; the map is then released, nothing is shown and the main
// window is closed once the command has returned. A New Map that arrives while
// a crawl runs does nothing.
void RunNewMapCommand(MainFrame& frame);

// The map's BaseDir for the Base Directory as typed: the text with a "\"
// appended unless its last character already is one; an empty text gives "\".
// Nothing else changes (a final "/" is not taken for a separator).
Str255 BaseDirFor(std::string_view typed);

// The text of the "Error" box shown when a crawl found no more than the home
// page: The file "<base_dir><home_page>" does not exist or has no links.
Str255 MissingHomePageText(const Str255& base_dir, const Str255& home_page);

}  // namespace veltrane
