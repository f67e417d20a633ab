#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "crawl/crawl_progress.h"
#include "model/site_map.h"
#include "model/str255.h"

namespace veltrane {

// Writes `text` to `fd` as far as the writes go: a progress line is not worth a retry.
void WriteProgressText(int fd, std::string_view text);

// The crawl's progress on a terminal: one line on `fd` with the pages parsed and the
// file being read, redrawn at most ten times a second and cleared when the crawl ends.
// With `draw` false it shows nothing, and the crawl then only tells it each file: either
// way each call copies InterruptRequested into CancelRequested, so Ctrl+C acts as the
// Cancel button (without a line, at the next file the crawl takes up). The clock is read once
// every few thousand calls, so a call per byte costs next to nothing.
class TerminalProgress : public CrawlProgress {
 public:
  TerminalProgress(const SiteMap& map, int fd, bool draw);
  ~TerminalProgress() override;

  void SetStatus(const Str255& path) override;
  void InvalidateStatus() override;
  void PumpMessages() override;
  std::size_t PumpMessagesFor(std::size_t bytes) override;
  bool ShowsProgress() const override { return draw_; }

  // The line shown for `pages` parsed and `path`, cut to `width` columns, with
  // control characters shown as "?".
  static std::string StatusLine(std::int64_t pages, std::string_view path, std::size_t width);

 private:
  // Counts `pumps` calls' worth towards the next look at the clock.
  void Tick(std::size_t pumps);
  void Draw();

  const SiteMap& map_;
  int fd_;
  bool draw_;
  bool drawn_ = false;
  std::size_t width_ = 80;
  std::size_t ticks_ = 0;
  Str255 path_;
  std::chrono::steady_clock::time_point next_draw_;
};

}  // namespace veltrane
