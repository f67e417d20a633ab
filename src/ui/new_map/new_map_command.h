#pragma once

namespace veltrane {

class MainFrame;

// File > New Map: runs the New Map dialog; after Draw Map makes a SiteMap with
// BaseDir from the Base Directory, crawls it from the home page with the progress
// window, and then either shows the "Error" message (the tree holds no more than
// the home page; the map is released) or hands the map to the frame, which opens
// a map window for it. A close or quit request during the
// crawl cancels it; the map is then released, nothing is shown and the main
// window is closed once the command has returned. A New Map that arrives while
// a crawl runs does nothing.
void RunNewMapCommand(MainFrame& frame);

}  // namespace veltrane
