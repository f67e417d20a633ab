/*
 * Defines the pointer to the current progress window and the default pumping for a run of bytes.
 */
#include "crawl/crawl_progress.h"

#include "model/cancel_requested.h"

namespace veltrane {

CrawlProgress* ActiveProgressWindow = nullptr;

std::size_t CrawlProgress::PumpMessagesFor(std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    PumpMessages();
    // The pump that saw the cancel counts: stopping at i = 2 returns 3.
    if (CancelRequested) return i + 1;
  }
  return bytes;
}

}  // namespace veltrane
