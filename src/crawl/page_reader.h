#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace veltrane {

// A forward-only, buffered byte source over a file descriptor that it owns. A read
// error counts as the end of the page: the bytes before it are delivered, none after.
class PageReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // A reader with no file: at its end at once.
  PageReader();
  // Takes over `fd` (closed by Close, Attach or the destructor); a negative fd is no file.
  explicit PageReader(int fd);
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;
  ~PageReader();

  // Closes the file held so far, then reads `fd` from its current position.
  void Attach(int fd);
  // Closes the file; the reader is then at its end. Closing twice does nothing.
  void Close();

  // True when no byte is left: end of file, a read error, or no file.
  bool AtEnd() { return next_ == end_ && !Refill(); }
  // The next byte. Call only when AtEnd() is false.
  char Read() { return *next_++; }
  // The bytes that follow, as far as they are buffered: at least one after AtEnd()
  // returned false. Reading them takes Skip.
  std::string_view Buffered() const {
    return std::string_view(next_, static_cast<std::size_t>(end_ - next_));
  }
  // Takes the next `n` bytes of Buffered(), n at most its size.
  void Skip(std::size_t n) { next_ += n; }

 private:
  // Fills the buffer with the next bytes; false (for good) at end of file or on error.
  bool Refill();

  int fd_ = -1;
  bool ended_ = true;
  std::unique_ptr<char[]> buffer_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace veltrane
