#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "mapfile/write_progress.h"

namespace veltrane {

// Collects bytes in one large block and writes them to an open file descriptor a
// block at a time. The first failed write is remembered (its errno) and everything
// appended after it is dropped, so nothing is written past a failure. Does not own
// or close the descriptor, and does not flush on destruction. Given a progress,
// it reports each write to it, and stops as after a failure when told to.
class OutputBuffer {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 20;

  // Asks for a buffer that writes nowhere and counts what it would have written: the
  // size a file will have, found without writing it.
  struct CountOnly {};

  // A capacity of 0 is taken as 1.
  explicit OutputBuffer(int fd, std::size_t capacity = kDefaultCapacity);
  // A buffer that writes nowhere; BytesWritten counts the bytes as if written, and a
  // progress is told of them as of writes.
  explicit OutputBuffer(CountOnly, std::size_t capacity = kDefaultCapacity);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Appends `bytes`; any length, also longer than the block.
  void Append(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      std::memcpy(data_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    AppendSlow(bytes);
  }

  void Append(char c) {
    if (used_ == capacity_) Drain();
    data_[used_++] = c;
  }

  // A place for `n` more bytes at the end of the block, the block written first
  // when it has less room; null when `n` is more than the capacity. What is put
  // there is appended by Commit.
  char* Reserve(std::size_t n) {
    if (n <= capacity_ - used_) return data_.get() + used_;
    return ReserveSlow(n);
  }
  // Appends the bytes from the place the last Reserve gave up to `end`.
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }

  // Reports every write from now on to `progress` (null: none), which must
  // outlive the writing.
  void SetProgress(WriteProgress* progress) { progress_ = progress; }

  // Writes what is collected; false when this or any earlier write failed.
  bool Flush();
  bool Failed() const { return error_ != 0; }
  // The errno of the first failed write, 0 while none failed; ECANCELED once the
  // progress stopped the writing.
  int Error() const { return error_; }
  // Whether the progress stopped the writing.
  bool Cancelled() const { return cancelled_; }
  // Bytes that reached the descriptor (or, counting only, would have).
  std::uint64_t BytesWritten() const { return written_; }

 private:
  void AppendSlow(std::string_view bytes);
  char* ReserveSlow(std::size_t n);
  // Writes the collected bytes and empties the block (also after a failure).
  void Drain();
  // Writes all of [data, data + size) unless a write fails; retries after EINTR.
  void WriteAll(const char* data, std::size_t size);

  static constexpr int kNowhere = -2;

  int fd_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  int error_ = 0;
  bool cancelled_ = false;
  std::uint64_t written_ = 0;
  WriteProgress* progress_ = nullptr;
  std::unique_ptr<char[]> data_;
};

}  // namespace veltrane
