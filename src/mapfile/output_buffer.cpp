/*
 * Gathers bytes in one block, which Drain passes to WriteAll, the only place that writes or sets
 * `error_`. After a failure Drain still empties the block, so appending can go on with its bytes
 * dropped. Flush reports the result.
 */
#include "mapfile/output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace veltrane {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity == 0 ? 1 : capacity), data_(new char[capacity_]) {}

OutputBuffer::OutputBuffer(CountOnly, std::size_t capacity) : OutputBuffer(kNowhere, capacity) {}

bool OutputBuffer::Flush() {
  Drain();
  return !Failed();
}

void OutputBuffer::Drain() {
  if (used_ != 0) WriteAll(data_.get(), used_);
  used_ = 0;
}

void OutputBuffer::AppendSlow(std::string_view bytes) {
  // Top up the block, write it, then send whole blocks straight from the source.
  const std::size_t room = capacity_ - used_;
  // With capacity 8, 5 used and 12 bytes given, 3 fill the block and the remaining 9 are written
  // directly.
  std::memcpy(data_.get() + used_, bytes.data(), room);
  used_ = capacity_;
  bytes.remove_prefix(room);
  Drain();
  if (bytes.size() >= capacity_) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(data_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

char* OutputBuffer::ReserveSlow(std::size_t n) {
  if (n > capacity_) return nullptr;
  Drain();
  return data_.get();
}

void OutputBuffer::WriteAll(const char* data, std::size_t size) {
  // Counting sets `size` to 0 to skip the loop, yet the progress below is still asked.
  if (fd_ == kNowhere && error_ == 0) {
    written_ += size;
    size = 0;
  }
  while (size > 0 && error_ == 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      // An interrupted write leaves `error_` at 0, so the loop retries.
      if (errno != EINTR) error_ = errno;
      continue;
    }
    if (n == 0) {
      error_ = EIO;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  if (error_ == 0 && progress_ != nullptr && !progress_->Written(written_)) {
    cancelled_ = true;
    error_ = ECANCELED;
  }
}

}  // namespace veltrane
