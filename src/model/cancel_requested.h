#pragma once

#include <atomic>

namespace veltrane {

// Set by the Cancel button of the progress window, cleared by creating a SiteMap.
// The crawl reads it after each step of its walk, the scanner before each run of bytes
// it takes at the top level of a page. Nothing else clears it. Lock-free, so that a
// signal handler may set it too.
extern std::atomic<bool> CancelRequested;

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets CancelRequested");

}  // namespace veltrane
