#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "html5/html_link_collector.h"

namespace veltrane {

// Parses the pages that the crawl is about to read on worker threads, so that the
// HTML5 parser's work on one page overlaps the crawl of the others. The crawl reads
// each page itself as before and asks for its links with the bytes it read: they
// come from a parse done ahead only when that parse read the very same bytes, and
// are parsed on the spot otherwise, so the result is the same as without it. A name
// is queued once; the last queued is read first, as the crawl goes depth first.
// With no workers everything is parsed on the spot.
class PageParseAhead {
 public:
  explicit PageParseAhead(unsigned workers);
  PageParseAhead(const PageParseAhead&) = delete;
  PageParseAhead& operator=(const PageParseAhead&) = delete;
  // Stops the workers after the page each is parsing.
  ~PageParseAhead();

  // Queues files to be read and parsed, in the order the crawl will want them.
  void Queue(const std::vector<std::string>& file_names);

  // The links of the page `bytes`, read from `file_name`.
  HtmlLinks Links(const std::string& file_name, const std::string& bytes);

 private:
  enum class State { Queued, Parsing, Done, Taken };
  struct Entry {
    State state = State::Queued;
    bool read = false;  // the file opened and was read whole
    std::string bytes;
    HtmlLinks links;
  };

  void Work();

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable parse_done_;
  bool stopping_ = false;
  std::vector<std::string> stack_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> queued_once_;
  std::vector<std::thread> workers_;
};

}  // namespace veltrane
