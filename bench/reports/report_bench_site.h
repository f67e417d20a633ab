#pragma once

#include <string>

namespace veltrane::bench {

// A generated site in a directory of its own below the temporary directory, removed
// when the object goes. Its `pages` pages lie in directories of about 1,000, under
// names that follow no order (page n's number scrambled); page n links
// to pages 2n+1 and 2n+2 (so the crawl reaches every one), back to two pages read
// before (circular), to its directory's picture, every 50th to a missing page and
// every 30th to another host; the rest is ordinary text, about 1.5 KB a page. Tags
// are written as the classic scanner reads them (capital A and IMG, quoted targets),
// so that both link sources find the same links.
class ReportBenchSite {
 public:
  explicit ReportBenchSite(int pages);
  ReportBenchSite(const ReportBenchSite&) = delete;
  ReportBenchSite& operator=(const ReportBenchSite&) = delete;
  ~ReportBenchSite();

  // The base directory, ending in "/".
  const std::string& Dir() const { return dir_; }
  // The text of page `n`, as written.
  static std::string PageText(int n, int pages);

 private:
  std::string dir_;
};

}  // namespace veltrane::bench
