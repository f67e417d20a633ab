/*
 * Reads pages on worker threads and passes them to a single crawl thread. Queue puts pages at the
 * front of a linked list; a worker in Work takes the first one not being read, runs the reader on
 * it, pushes the result on the handed_ stack and queues the pages found in its place. Take drains
 * that stack into ready_ and learns from entries_ whether a page is ready, under way or left to
 * the caller. mutex_ guards the list, entries_ and the waiting flags, while ready_ and
 * ready_order_ have no lock, so Take must stay on one thread.
 */
#include "html5/page_parse_ahead.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "model/visited_index.h"

namespace veltrane {
namespace {

std::uint64_t HashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

}  // namespace

// A worker adds this figure to waiting_bytes_ before the hand-over and Release subtracts a fresh
// count, so the page must not change in between or the total drifts.
std::size_t PageReadAhead::Bytes() const {
  std::size_t bytes = sizeof(PageReadAhead) + Key.size() + BaseHref.size() + Links.Size();
  for (const std::string& name : Anchors) bytes += sizeof(std::string) + name.size();
  return bytes;
}

PageParseAhead::PageParseAhead(unsigned workers, Reader read, std::size_t max_pages,
                               std::size_t max_bytes)
    : read_(std::move(read)), max_pages_(max_pages), max_bytes_(max_bytes) {
  if (workers == 0) return;
  seen_.reset(new std::atomic<std::uint64_t>[kSeenBits / 64]());
  for (unsigned i = 0; i < workers; ++i) {
    try {
      // A thread may run Work before this constructor returns, which holds because workers_ is the
      // last member declared and the others are built by then.
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // as many as the system gives
    }
  }
}

PageParseAhead::~PageParseAhead() {
  {
    // Set under the lock, so that a worker between its test of stopping_ and its wait cannot miss
    // the notification.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  page_read_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  for (Handed* handed = handed_.exchange(nullptr); handed != nullptr;) {
    Handed* older = handed->Older;
    delete handed;
    handed = older;
  }
  while (first_ != nullptr) {
    QueuedPage* after = first_->After;
    delete first_;
    first_ = after;
  }
}

PageParseAhead::QueuedPages PageParseAhead::ToQueue(std::vector<PageToParse>& pages) {
  QueuedPages queued;
  queued.reserve(pages.size());
  for (PageToParse& page : pages) {
    const std::uint64_t hash = HashOf(VisitedKeyOf(page.Page.Path.View()));
    queued.push_back(std::make_unique<QueuedPage>(QueuedPage{std::move(page), hash}));
  }
  return queued;
}

std::size_t PageParseAhead::QueueAfterLocked(QueuedPage* place, QueuedPages& pages) {
  std::size_t added = 0;
  for (std::unique_ptr<QueuedPage>& page : pages) {
    // An entry stays for good, whatever became of its page, so a page queued, read or taken before
    // is not queued again.
    const auto [it, inserted] = entries_.try_emplace(page->Hash);
    if (!inserted) continue;
    QueuedPage* queued = page.release();
    it->second.Place = queued;
    // Elements of an unordered_map stay where they are when it grows, so this pointer outlasts
    // later insertions.
    queued->Of = &it->second;
    queued->Before = place;
    queued->After = place != nullptr ? place->After : first_;
    if (queued->After != nullptr) queued->After->Before = queued;
    (place != nullptr ? place->After : first_) = queued;
    // Moving on keeps the order: X and Y queued after A in the list A, B give A, X, Y, B.
    place = queued;
    ++added;
  }
  return added;
}

void PageParseAhead::UnlinkLocked(QueuedPage* page) {
  (page->Before != nullptr ? page->Before->After : first_) = page->After;
  if (page->After != nullptr) page->After->Before = page->Before;
}

bool PageParseAhead::FirstSeen(std::string_view key) {
  if (seen_ == nullptr) return false;
  const std::uint64_t bit = HashOf(key) % kSeenBits;
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  std::atomic<std::uint64_t>& word = seen_[bit / 64];
  // The plain load spares a write to a shared word when the bit is set; of threads racing for a
  // clear bit, fetch_or lets just one see it clear. Bit 130 is bit 2 of word 2.
  if ((word.load(std::memory_order_relaxed) & mask) != 0) return false;
  return (word.fetch_or(mask, std::memory_order_relaxed) & mask) == 0;
}

void PageParseAhead::Queue(std::vector<PageToParse>& pages) {
  if (workers_.empty()) return;
  QueuedPages queued = ToQueue(pages);
  std::size_t wake = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake = std::min<std::size_t>(QueueAfterLocked(nullptr, queued), idle_);
  }
  for (std::size_t i = 0; i < wake; ++i) work_ready_.notify_one();
}

bool PageParseAhead::HasRoom() const {
  return waiting_pages_.load() < max_pages_ && waiting_bytes_.load() < max_bytes_;
}

void PageParseAhead::Release(const PageReadAhead& page) {
  waiting_pages_.fetch_sub(1);
  waiting_bytes_.fetch_sub(page.Bytes());
  // The workers pausing for room go on once a quarter of it is free again.
  if (!want_room_.load()) return;
  // With the default 64 MiB the workers go on at 48 MiB or less, given that the page count is down
  // too; a limit of 3 pages gives 3 / 4 * 3 = 0, so they wait until none is left.
  if (waiting_pages_.load() > max_pages_ / 4 * 3 || waiting_bytes_.load() > max_bytes_ / 4 * 3) {
    return;
  }
  // A worker holds this lock from setting want_room_ until it sleeps, so the notification cannot
  // come too early.
  std::lock_guard<std::mutex> lock(mutex_);
  want_room_.store(false);
  work_ready_.notify_all();
}

void PageParseAhead::Collect() {
  Handed* handed = handed_.exchange(nullptr, std::memory_order_acquire);
  if (handed == nullptr) return;
  // Newest first as handed: turned round, so that ready_order_ runs oldest first.
  Handed* oldest = nullptr;
  while (handed != nullptr) {
    Handed* older = handed->Older;
    handed->Older = oldest;
    oldest = handed;
    handed = older;
  }
  for (Handed* next = oldest; next != nullptr;) {
    std::unique_ptr<Handed> one(next);
    next = one->Older;
    const auto [it, inserted] = ready_.try_emplace(one->Hash);
    if (!inserted) {
      // Another key of the same hash: that page is read by the crawl.
      Release(*one->Page);
      continue;
    }
    it->second = std::move(one->Page);
    ready_order_.push_back(one->Hash);
  }
}

void PageParseAhead::DropOldest() {
  while (!ready_order_.empty() && (waiting_pages_.load() > max_pages_ / 4 * 3 ||
                                   waiting_bytes_.load() > max_bytes_ / 4 * 3)) {
    const auto it = ready_.find(ready_order_.front());
    ready_order_.pop_front();
    // Take leaves the hash in ready_order_ when it removes a page, so the page may be gone
    // already.
    if (it == ready_.end()) continue;
    Release(*it->second);
    ready_.erase(it);
  }
}

std::unique_ptr<PageReadAhead> PageParseAhead::Take(std::string_view key) {
  if (workers_.empty()) return nullptr;
  const std::uint64_t hash = HashOf(key);
  const auto take_ready = [this, hash, key]() -> std::unique_ptr<PageReadAhead> {
    Collect();
    const auto it = ready_.find(hash);
    if (it == ready_.end()) return nullptr;
    std::unique_ptr<PageReadAhead> page = std::move(it->second);
    ready_.erase(it);
    Release(*page);
    if (page->Key != key) page.reset();
    return page;
  };
  if (std::unique_ptr<PageReadAhead> page = take_ready()) return page;
  std::unique_lock<std::mutex> lock(mutex_);
  // The insertion itself claims a page no worker knows: QueueAfterLocked then finds its hash and
  // leaves it out.
  const auto [it, inserted] = entries_.try_emplace(hash);
  Entry& entry = it->second;
  if (!inserted && entry.Is == State::Queued) {
    // Not begun: reading it here is quicker than waiting for a worker.
    UnlinkLocked(entry.Place);
    delete entry.Place;
    entry.Place = nullptr;
  }
  if (!inserted && entry.Is == State::Reading) {
    crawl_waits_ = true;
    crawl_waits_for_ = hash;
    page_read_.wait(lock, [this, &entry] { return entry.Is != State::Reading || stopping_; });
    crawl_waits_ = false;
  }
  const bool done = !inserted && entry.Is == State::Done;
  entry.Is = State::Taken;
  lock.unlock();
  // Done is set after the push, so a page handed over since the first look is found now.
  if (done) return take_ready();
  // A page that no worker has: when the workers pause for room, what waited longest
  // makes way.
  if (want_room_.load()) {
    DropOldest();
    std::lock_guard<std::mutex> relock(mutex_);
    want_room_.store(false);
    work_ready_.notify_all();
  }
  return nullptr;
}

void PageParseAhead::Work() {
  pthread_setname_np(pthread_self(), "read-ahead");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    QueuedPage* place = first_;
    // The first page queued: those before it are read by other workers.
    while (place != nullptr && place->Reading) place = place->After;
    if (stopping_) return;
    if (place == nullptr || !HasRoom()) {
      if (place != nullptr) {
        want_room_.store(true);
        // Room made meanwhile is seen here, or the crawl sees the wish.
        if (HasRoom()) continue;
      }
      ++idle_;
      work_ready_.wait(lock);
      --idle_;
      continue;
    }
    place->Reading = true;
    Entry& entry = *place->Of;
    entry.Is = State::Reading;
    lock.unlock();
    bool handed = false;
    QueuedPages next;
    try {
      auto ahead = std::make_unique<PageReadAhead>();
      ahead->Page = place->Page.Page;
      ahead->Key.assign(VisitedKeyOf(ahead->Page.Path.View()));
      read_(place->Page, *ahead, *this);
      next = ToQueue(ahead->Next);
      ahead->Next = std::vector<PageToParse>();
      if (ahead->Read) {
        const std::size_t bytes = ahead->Bytes();
        auto* one = new Handed{std::move(ahead), place->Hash, handed_.load()};
        // Counted before the push, because the crawl may release the page right after it and the
        // unsigned counters would wrap below zero.
        waiting_pages_.fetch_add(1);
        waiting_bytes_.fetch_add(bytes);
        // A failed exchange puts the current head into Older for the next try; release pairs with
        // the acquire in Collect, so the crawl sees the page complete.
        while (!handed_.compare_exchange_weak(one->Older, one, std::memory_order_release)) {
        }
        handed = true;
      }
    } catch (const std::exception&) {
      // Left to the crawl, which reads the page itself: out of memory there ends the
      // program as it should, not this thread with an abort.
      next.clear();
    }
    const std::uint64_t hash = place->Hash;
    lock.lock();
    entry.Is = handed ? State::Done : State::Taken;
    entry.Place = nullptr;
    std::size_t added = 0;
    try {
      // Done while `place` is still linked, so the pages found take over its position in the
      // order.
      added = QueueAfterLocked(place, next);
    } catch (const std::bad_alloc&) {
      // The pages not queued are left to the crawl.
    }
    UnlinkLocked(place);
    const bool crawl_waits = crawl_waits_ && crawl_waits_for_ == hash;
    // This worker takes the first of the pages it queued; idle ones may take the rest.
    const std::size_t wake = added > 1 ? std::min<std::size_t>(added - 1, idle_) : 0;
    if (crawl_waits || wake > 0 || !next.empty()) {
      lock.unlock();
      delete place;
      next.clear();
      if (crawl_waits) page_read_.notify_one();
      for (std::size_t i = 0; i < wake; ++i) work_ready_.notify_one();
      lock.lock();
    } else {
      delete place;
    }
  }
}

}  // namespace veltrane
