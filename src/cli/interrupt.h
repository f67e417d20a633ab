#pragma once

#include <csignal>

namespace veltrane {

// Set by the SIGINT handler, never cleared. A signal handler may only store to a
// volatile sig_atomic_t, so it does not touch CancelRequested itself: the
// terminal progress copies this flag into CancelRequested each time the crawl calls
// it (per node, and per byte read while it draws its line), which is where the crawl looks.
extern volatile std::sig_atomic_t InterruptRequested;

// Makes the first Ctrl+C set InterruptRequested (the crawl stops and what was found
// is still written); the handler then resets itself, so a second Ctrl+C ends the
// program at once.
void InstallInterruptHandler();

}  // namespace veltrane
