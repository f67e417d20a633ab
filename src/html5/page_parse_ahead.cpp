#include "html5/page_parse_ahead.h"

#include <limits>
#include <new>
#include <utility>

#include "model/regular_file.h"

namespace veltrane {

PageParseAhead::PageParseAhead(unsigned workers, Expander expand, std::size_t max_waiting)
    : expand_(std::move(expand)), max_waiting_(max_waiting) {
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

PageParseAhead::~PageParseAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::size_t PageParseAhead::PushLocked(const CrawlOrder& order,
                                       const std::vector<PageToParse>& pages) {
  std::size_t pushed = 0;
  CrawlOrder child = order;
  if (child.size() >= kMaxOrderLength) child.resize(kMaxOrderLength - 1);
  child.push_back(0);
  for (const PageToParse& page : pages) {
    ++child.back();
    if (!queued_once_.insert(page.FileName).second) continue;
    Entry& entry = entries_[page.FileName];
    entry.order = child;
    entry.page = page;
    queue_.push({child, page});
    ++pushed;
  }
  return pushed;
}

void PageParseAhead::Queue(const CrawlOrder& order, const std::vector<PageToParse>& pages) {
  if (workers_.empty()) return;
  std::size_t pushed = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pushed = PushLocked(order, pages);
  }
  for (std::size_t i = 0; i < pushed && i < workers_.size(); ++i) work_ready_.notify_one();
}

HtmlLinks PageParseAhead::Links(const std::string& file_name, const std::string& bytes,
                                CrawlOrder& order, bool& parsed_ahead) {
  order.clear();
  parsed_ahead = false;
  if (workers_.empty()) return CollectHtmlLinks(bytes);
  bool read = false;
  BytesDigest read_digest;
  HtmlLinks links;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Read by the crawl now: no worker needs to parse it later.
    queued_once_.insert(file_name);
    const auto it = entries_.find(file_name);
    if (it == entries_.end()) {
      lock.unlock();
      return CollectHtmlLinks(bytes);
    }
    Entry& entry = it->second;
    order = entry.order;
    // Not started yet: parsing it here is quicker than waiting.
    if (entry.state == State::Queued) entry.state = State::Taken;
    if (entry.state == State::Parsing) {
      crawl_waits_ = true;
      parse_done_.wait(lock, [&entry] { return entry.state != State::Parsing; });
      crawl_waits_ = false;
    }
    if (entry.state != State::Done) {
      lock.unlock();
      return CollectHtmlLinks(bytes);
    }
    read = entry.read;
    read_digest = entry.digest;
    links = std::move(entry.links);
    bool was_full = false;
    if (read) {
      // A worker may be pausing for room.
      was_full = waiting_-- == max_waiting_;
      waiting_by_order_.erase({entry.order, file_name});
    }
    // Looked up again: the iterator may not survive the wait.
    entries_.erase(file_name);
    lock.unlock();
    if (was_full) work_ready_.notify_one();
  }
  parsed_ahead = read && read_digest == DigestOf(bytes);
  return parsed_ahead ? links : CollectHtmlLinks(bytes);
}

bool PageParseAhead::MayParseLocked() const {
  if (queue_.empty()) return false;
  if (waiting_ < max_waiting_) return true;
  return !waiting_by_order_.empty() && queue_.top().order < waiting_by_order_.rbegin()->first;
}

void PageParseAhead::EvictLastLocked() {
  const auto last = std::prev(waiting_by_order_.end());
  Entry& entry = entries_[last->second];
  entry.state = State::Queued;
  entry.read = false;
  entry.digest = BytesDigest();
  entry.links = HtmlLinks();
  queue_.push({entry.order, entry.page});
  waiting_by_order_.erase(last);
  --waiting_;
}

void PageParseAhead::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || MayParseLocked(); });
    if (stopping_) return;
    if (waiting_ >= max_waiting_) EvictLastLocked();
    const QueuedPage queued = queue_.top();
    queue_.pop();
    const PageToParse& page = queued.page;
    const auto it = entries_.find(page.FileName);
    if (it == entries_.end() || it->second.state != State::Queued) {
      if (it != entries_.end() && it->second.state == State::Taken) entries_.erase(it);
      continue;
    }
    it->second.state = State::Parsing;
    lock.unlock();
    std::string bytes;
    // As the crawl's opener: checked first, and only a regular file opened.
    int error = 0;
    HtmlLinks links;
    std::vector<PageToParse> next;
    BytesDigest digest;
    bool read = false;
    try {
      read = ReadWholeFile(page.FileName, std::numeric_limits<std::size_t>::max(), bytes, error);
      if (read) {
        links = CollectHtmlLinks(bytes);
        digest = DigestOf(bytes);
        bytes = std::string();  // gone before the links wait
        if (expand_) next = expand_(page.Page, links);
      }
    } catch (const std::bad_alloc&) {
      // Left to the crawl, which reads the page itself: out of memory there ends
      // the program as it should, not this thread with an abort.
      read = false;
      bytes = std::string();
      links = HtmlLinks();
      next.clear();
    }
    lock.lock();
    // The entry stays where it is: only Links erases an entry that is Done.
    Entry& entry = entries_[page.FileName];
    entry.read = read;
    entry.digest = digest;
    entry.links = std::move(links);
    entry.state = State::Done;
    if (read) {
      ++waiting_;
      waiting_by_order_.insert({entry.order, page.FileName});
    }
    const std::size_t pushed = PushLocked(queued.order, next);
    if (crawl_waits_) parse_done_.notify_all();
    // This worker takes one of the pages it queued itself; others may take the rest.
    for (std::size_t i = 1; i < pushed && i < workers_.size(); ++i) work_ready_.notify_one();
  }
}

}  // namespace veltrane
