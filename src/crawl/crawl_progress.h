#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "model/str255.h"

namespace veltrane {

// What the crawl and the scanner need of the window that shows a crawl's
// progress. The crawl makes one through a CrawlProgressFactory when it starts and
// destroys it (the destructor) when it ends, finished or cancelled.
class CrawlProgress {
 public:
  virtual ~CrawlProgress() = default;
  // Shows "Parsing the file : " followed by `path` at the next repaint.
  virtual void SetStatus(const Str255& path) = 0;
  // Marks the status line for repainting.
  virtual void InvalidateStatus() = 0;
  // Handles waiting user input and steps the animation; called once per byte
  // the scanner reads at the top level of a page, so it must be cheap.
  virtual void PumpMessages() = 0;
  // Pumps once for each of `bytes` bytes read (none of them a "<"), stopping after the
  // first pump that leaves CancelRequested set; returns the pumps made. The scanner
  // uses it for runs of plain text. By default it calls PumpMessages; a window may
  // do the same work at once where the result is the same.
  virtual std::size_t PumpMessagesFor(std::size_t bytes);
  // Whether the window shows anything. One that shows nothing is never pumped and never
  // invalidated: the crawl only tells it each file it takes up (SetStatus), and
  // ActiveProgressWindow stays null while it lives.
  virtual bool ShowsProgress() const { return true; }
};

// Makes the progress window of a crawl, given the Path of its home page, from which the
// window forms its title. The window is shown when this returns.
using CrawlProgressFactory = std::function<std::unique_ptr<CrawlProgress>(const Str255& home_path)>;

// The progress window of the crawl in progress, or null. Set by the crawl right
// after it makes the window, reset to null when the window is destroyed.
extern CrawlProgress* ActiveProgressWindow;

}  // namespace veltrane
