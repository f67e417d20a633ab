#include "memory_page.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace veltrane::bench {

MemoryPage::MemoryPage(std::string_view bytes) : fd_(::memfd_create("page", MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("memfd_create failed");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("cannot fill a memory page");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

MemoryPage::~MemoryPage() { ::close(fd_); }

int MemoryPage::Rewind() const {
  // A duplicate shares the position: set it, then hand the duplicate over.
  ::lseek(fd_, 0, SEEK_SET);
  return ::dup(fd_);
}

}  // namespace veltrane::bench
