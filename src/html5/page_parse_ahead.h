#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "html5/html_link_collector.h"
#include "model/link_address.h"

namespace veltrane {

// A page that the crawl may read later: its file and its address.
struct PageToParse {
  std::string FileName;
  LinkAddress Page;
};

// Parses the pages that the crawl is about to read on worker threads, so that the
// HTML5 parser's work on one page overlaps the crawl of the others. Each page a
// worker parses has the pages it links to queued in turn (through `expand`), so the
// workers run ahead through the parts of the site the crawl reaches later. The
// crawl reads each page itself as before and asks for its links with the bytes it
// read: they come from a parse done ahead only when that parse read the very same
// bytes, and are parsed on the spot otherwise, so the result is the same as without
// it. A file is queued once; the last queued is parsed first, as the crawl goes
// depth first. At most `max_waiting` parsed pages wait for the crawl; the workers
// pause while that many do. With no workers everything is parsed on the spot.
class PageParseAhead {
 public:
  // The pages that page `page`, whose links are `links`, makes the crawl read.
  // Called on the worker threads, so it must only read what does not change.
  using Expander =
      std::function<std::vector<PageToParse>(const LinkAddress& page, const HtmlLinks& links)>;

  static constexpr std::size_t kDefaultMaxWaiting = 20000;

  PageParseAhead(unsigned workers, Expander expand, std::size_t max_waiting = kDefaultMaxWaiting);
  PageParseAhead(const PageParseAhead&) = delete;
  PageParseAhead& operator=(const PageParseAhead&) = delete;
  // Stops the workers after the page each is parsing.
  ~PageParseAhead();

  // Queues pages to be read and parsed, in the order the crawl will want them.
  void Queue(const std::vector<PageToParse>& pages);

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

  // Pushes `pages` so that the first is taken first; the lock is held.
  void PushLocked(const std::vector<PageToParse>& pages);
  void Work();

  const Expander expand_;
  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable parse_done_;
  bool stopping_ = false;
  std::size_t waiting_ = 0;  // entries Done and not yet asked for
  std::vector<PageToParse> stack_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> queued_once_;
  std::vector<std::thread> workers_;
};

}  // namespace veltrane
