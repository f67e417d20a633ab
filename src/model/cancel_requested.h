#pragma once

namespace veltrane {

// Set by the Cancel button of the progress window, cleared by creating a SiteMap.
// The crawl reads it after each step of its walk, the scanner before each byte it
// takes at the top level of a page. Nothing else clears it.
extern bool CancelRequested;

}  // namespace veltrane
