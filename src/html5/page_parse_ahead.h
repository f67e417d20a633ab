#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "html5/html_link_collector.h"
#include "model/bytes_digest.h"
#include "model/link_address.h"

namespace veltrane {

// A page that the crawl may read later: its file and its address.
struct PageToParse {
  std::string FileName;
  LinkAddress Page;
};

// Where a page stands in the order of a depth-first crawl: the numbers of the links
// that lead to it from the home page, compared as a dictionary compares words. Kept
// to its first kMaxOrderLength numbers, so deep sites cost little; the order of
// pages deeper down is then only roughly the crawl's.
using CrawlOrder = std::vector<std::uint32_t>;
inline constexpr std::size_t kMaxOrderLength = 64;

// Parses the pages that the crawl is about to read on worker threads, so that the
// HTML5 parser's work on one page overlaps the crawl of the others. Each page a
// worker parses has the pages it links to queued in turn (through `expand`), so the
// workers run ahead through the parts of the site the crawl reaches later. The
// crawl reads each page itself as before and asks for its links with the bytes it
// read: they come from a parse done ahead only when that parse read the very same
// bytes (as told by their length and 128-bit digest, so that the bytes themselves
// need not wait in memory), and are parsed on the spot otherwise, so the result is
// the same as without it. A file is queued once; the workers take the page that comes first in the
// crawl's order, so they work just ahead of it. At most `max_waiting` parsed pages
// wait for the crawl: when that many do, a page that comes before the last of them
// takes that one's place (which is queued again), and otherwise the workers pause.
// With no workers everything is parsed on the spot.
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

  // Queues the pages that the page at `order` links to, in the order of its links.
  void Queue(const CrawlOrder& order, const std::vector<PageToParse>& pages);

  // The links of the page `bytes`, read from `file_name`; `order` is set to the
  // page's place in the crawl as far as it is known (empty when it is not), and
  // `parsed_ahead` when a worker parsed it (and so has queued its links already).
  HtmlLinks Links(const std::string& file_name, const std::string& bytes, CrawlOrder& order,
                  bool& parsed_ahead);

 private:
  enum class State { Queued, Parsing, Done, Taken };
  struct Entry {
    State state = State::Queued;
    CrawlOrder order;
    PageToParse page;
    bool read = false;   // the file opened and was read whole
    BytesDigest digest;  // of the bytes read: they need not wait with the links
    HtmlLinks links;
  };

  struct QueuedPage {
    CrawlOrder order;
    PageToParse page;
  };
  struct ComesLater {
    bool operator()(const QueuedPage& a, const QueuedPage& b) const { return a.order > b.order; }
  };

  // Queues the pages that the page at `order` links to and returns how many were
  // new; the lock is held.
  std::size_t PushLocked(const CrawlOrder& order, const std::vector<PageToParse>& pages);
  void Work();
  // True when a worker may parse the first queued page now; the lock is held.
  bool MayParseLocked() const;
  // Makes room by queueing the parsed page that comes last again; the lock is held.
  void EvictLastLocked();

  const Expander expand_;
  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable parse_done_;
  bool stopping_ = false;
  bool crawl_waits_ = false;  // Links waits for a worker's parse
  std::size_t waiting_ = 0;   // entries Done and read, not yet asked for
  // The entries counted in waiting_, by their place in the crawl.
  std::set<std::pair<CrawlOrder, std::string>> waiting_by_order_;
  std::priority_queue<QueuedPage, std::vector<QueuedPage>, ComesLater> queue_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> queued_once_;
  std::vector<std::thread> workers_;
};

}  // namespace veltrane
