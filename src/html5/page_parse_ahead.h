#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "html5/resolved_links.h"
#include "model/link_address.h"
#include "model/regular_file.h"

namespace veltrane {

// A page that the crawl may read later: its file and the address it would be read at.
struct PageToParse {
  std::string FileName;
  LinkAddress Page;
};

// One page read ahead of the crawl: what was read, and the links found in it.
struct PageReadAhead {
  // The page's address, which its links were resolved against, and its key (its
  // path without query and fragment).
  LinkAddress Page;
  std::string Key;
  // The file opened and was read whole; its stamp when it was opened.
  bool Read = false;
  FileStamp Stamp;
  // Its links, those that depend on the page's query or fragment kept as written;
  // the href of its first <base> for these.
  ResolvedLinks Links;
  bool HasBase = false;
  std::string BaseHref;
  // The names its fragments can point at, when they are kept.
  std::vector<std::string> Anchors;
  // The pages it links to that the crawl may read later, in the order of its links.
  std::vector<PageToParse> Next;

  // The memory it holds, roughly.
  std::size_t Bytes() const;
};

// Reads the pages that the crawl is about to read on worker threads, ahead of it, so
// that reading a page, finding its links and resolving them overlap the crawl of the
// pages before it. Each page a worker reads has the pages it links to queued right
// after it, so that the queue keeps the order a depth-first crawl reads them in as
// far as the pages read so far tell, and the workers take the first in that order. A
// page is queued once (by its key). The crawl takes a page read ahead by its key,
// or, when none is there, reads the page itself; a page a worker is reading at that
// moment is waited for. What was read ahead waits for the crawl, within bounds: at
// most `max_pages` pages of at most `max_bytes` bytes together; at the bound the
// workers pause, and when the crawl then asks for a page that no worker has, the pages
// that waited longest are dropped (the crawl reads them itself). The queue and the
// table of pages seen grow with the site's pages, about 200 bytes each. With no
// workers nothing is read ahead. A worker takes the lock once for each page it reads,
// to queue what it found and take its next page; a page read is handed to the crawl
// without a lock, which the crawl takes only for a page not handed yet.
class PageParseAhead {
 public:
  // Reads `page` into `ahead` (its Page and Key already set): Read false when its
  // file does not open. Called on the worker threads, so it must only read what does
  // not change; it may throw std::bad_alloc, which leaves the page to the crawl.
  // `ahead` is this object, whose FirstSeen tells which pages are worth queueing.
  using Reader = std::function<void(const PageToParse& page, PageReadAhead& ahead,
                                    PageParseAhead& parse_ahead)>;

  static constexpr std::size_t kDefaultMaxPages = std::size_t{1} << 20;
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

  PageParseAhead(unsigned workers, Reader read, std::size_t max_pages = kDefaultMaxPages,
                 std::size_t max_bytes = kDefaultMaxBytes);
  PageParseAhead(const PageParseAhead&) = delete;
  PageParseAhead& operator=(const PageParseAhead&) = delete;
  // Stops the workers after the page each is reading.
  ~PageParseAhead();

  // The workers running: fewer than asked where the system gave no more threads.
  unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }

  // Queues `pages`, which a page the crawl read itself links to, first of all, in
  // their order.
  void Queue(std::vector<PageToParse>& pages);

  // False when the page of `key` (VisitedKeyOf its path) has been seen here before,
  // or shares its place in a table of bits with one that has: not worth queueing.
  // True once, the first time; safe on any thread.
  bool FirstSeen(std::string_view key);

  // The page read ahead under `key` (VisitedKeyOf its path), or null when none was:
  // the crawl reads it itself then, and no worker reads it after. Waits while a worker
  // reads it.
  std::unique_ptr<PageReadAhead> Take(std::string_view key);

 private:
  enum class State : std::uint8_t { Queued, Reading, Done, Taken };
  // A page in the queue, or a worker's place in it while the worker reads the page.
  struct Entry;
  struct QueuedPage {
    PageToParse Page;
    std::uint64_t Hash = 0;
    bool Reading = false;
    QueuedPage* Before = nullptr;
    QueuedPage* After = nullptr;
    Entry* Of = nullptr;
  };
  struct Entry {
    State Is = State::Queued;
    QueuedPage* Place = nullptr;  // while Queued or Reading
  };
  using QueuedPages = std::vector<std::unique_ptr<QueuedPage>>;
  // A page read, on its way to the crawl.
  struct Handed {
    std::unique_ptr<PageReadAhead> Page;
    std::uint64_t Hash = 0;
    Handed* Older = nullptr;
  };

  void Work();
  // `pages` made ready to be queued, without the lock.
  static QueuedPages ToQueue(std::vector<PageToParse>& pages);
  // Queues those of `pages` whose keys are new after `place` (at the front for null)
  // and returns how many; those left in `pages` were not. The lock is held.
  std::size_t QueueAfterLocked(QueuedPage* place, QueuedPages& pages);
  void UnlinkLocked(QueuedPage* page);
  // Moves what the workers handed over into ready_.
  void Collect();
  // True while what waits for the crawl is within its bounds.
  bool HasRoom() const;
  // Takes `page` out of what waits for the crawl.
  void Release(const PageReadAhead& page);
  // Drops the pages that waited longest until the workers have room again.
  void DropOldest();

  const Reader read_;
  const std::size_t max_pages_;
  const std::size_t max_bytes_;

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable page_read_;
  bool stopping_ = false;
  unsigned idle_ = 0;                  // workers waiting for a page to read
  std::uint64_t crawl_waits_for_ = 0;  // the page the crawl waits for, by hash
  bool crawl_waits_ = false;
  QueuedPage* first_ = nullptr;
  std::unordered_map<std::uint64_t, Entry> entries_;

  // Handed over by the workers, newest first; taken whole by the crawl.
  std::atomic<Handed*> handed_{nullptr};
  // What waits for the crawl, handed over or in ready_.
  std::atomic<std::size_t> waiting_pages_{0};
  std::atomic<std::size_t> waiting_bytes_{0};
  // Workers pause for room.
  std::atomic<bool> want_room_{false};

  // The crawl's own: the pages handed over, by hash, and their hashes oldest first.
  std::unordered_map<std::uint64_t, std::unique_ptr<PageReadAhead>> ready_;
  std::deque<std::uint64_t> ready_order_;

  // One bit for each hash's low bits: set for the keys seen.
  static constexpr std::size_t kSeenBits = std::size_t{1} << 21;
  std::unique_ptr<std::atomic<std::uint64_t>[]> seen_;

  std::vector<std::thread> workers_;
};

}  // namespace veltrane
