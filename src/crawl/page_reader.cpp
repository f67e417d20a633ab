#include "crawl/page_reader.h"

#include <unistd.h>

#include <cerrno>

namespace veltrane {

PageReader::PageReader() : buffer_(new char[kBufferSize]) {}

PageReader::PageReader(int fd) : PageReader() { Attach(fd); }

PageReader::~PageReader() { Close(); }

void PageReader::Attach(int fd) {
  Close();
  fd_ = fd;
  ended_ = fd < 0;
}

void PageReader::Close() {
  // The file was only read: a failing close loses nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
  next_ = end_ = buffer_.get();
}

bool PageReader::Refill() {
  while (!ended_) {
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      next_ = buffer_.get();
      end_ = next_ + n;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
  }
  return false;
}

}  // namespace veltrane
