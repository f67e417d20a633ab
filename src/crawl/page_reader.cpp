#include "crawl/page_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "model/byte_scan.h"

namespace veltrane {

PageReader::PageReader() : buffer_(new char[kBufferSize]) {}

PageReader::PageReader(int fd) : PageReader() { Attach(fd); }

PageReader::~PageReader() { Close(); }

void PageReader::Attach(int fd) {
  Close();
  fd_ = fd;
  ended_ = fd < 0;
}

void PageReader::Attach(int fd, std::size_t size) {
  Attach(fd);
  if (fd >= 0) known_left_ = size;
}

void PageReader::Close() {
  // The file was only read: a failing close loses nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
  known_left_ = 0;
  next_ = end_ = counted_ = buffer_.get();
  line_ends_ = 0;
  after_cr_ = false;
}

void PageReader::CountLines() {
  line_ends_ +=
      static_cast<std::uint32_t>(CountLineEnds(buffer_.get(), counted_, next_, after_cr_));
  counted_ = next_;
}

std::size_t PageReader::AppendTo(std::string& text) {
  if (next_ != end_) {
    // Buffered bytes first: those read before them are counted, and they never will be.
    CountLines();
    const auto n = static_cast<std::size_t>(end_ - next_);
    text.append(next_, n);
    next_ = end_ = counted_ = buffer_.get();
    return n;
  }
  while (!ended_) {
    const std::size_t before = text.size();
    // One byte beyond a known size: a file that grew since is then read to its end,
    // as Refill reads it.
    const std::size_t room = known_left_ > 0 ? known_left_ + 1 : kBufferSize;
    text.resize(before + room);
    const ssize_t n = ::read(fd_, &text[before], room);
    text.resize(before + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n > 0) {
      const auto got = static_cast<std::size_t>(n);
      if (known_left_ == got) {
        ended_ = true;  // the last byte is read, as in Refill
      } else {
        known_left_ = known_left_ > got ? known_left_ - got : 0;
      }
      return got;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
  }
  return 0;
}

bool PageReader::Refill() {
  // Every byte of the buffer has been read: count them before they go.
  CountLines();
  while (!ended_) {
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      next_ = counted_ = buffer_.get();
      end_ = next_ + n;
      const auto got = static_cast<std::size_t>(n);
      if (known_left_ == got) {
        ended_ = true;  // the last byte is read: asking again would only find the end
      } else {
        known_left_ = known_left_ > got ? known_left_ - got : 0;
      }
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
  }
  return false;
}

}  // namespace veltrane
