#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/regular_file.h"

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
  // The same for a file known to hold `size` more bytes (a regular file that does not
  // change): once exactly that many have been read, the reader ends without asking the
  // file for more. Should the file end sooner, or a read deliver more than was told, it
  // is read to its end as by Attach(fd); a size of 0 tells nothing.
  void Attach(int fd, std::size_t size);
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

  // Appends the next bytes to `text`: those buffered, or else as many as one read of
  // the file gives, read straight into `text` (the whole rest of a file of known
  // size). Returns how many it appended, 0 at the end. The line ends of the bytes it
  // appends are not counted: Line() counts only the bytes read through Read and Skip.
  std::size_t AppendTo(std::string& text);

  // The stamp of the file held (see FileStamp); false when none is held.
  bool Stamp(FileStamp& stamp) const { return StampOfOpenFile(fd_, stamp); }

  // The line of the page that the bytes read so far end on: 1 and one more for each
  // line end among them (CR LF, LF or CR alone, as a browser counts them). Each byte
  // is looked at once, however often this is asked.
  std::uint32_t Line() {
    if (counted_ != next_) CountLines();
    return line_ends_ + 1;
  }

 private:
  // Fills the buffer with the next bytes; false (for good) at end of file or on error.
  bool Refill();
  // Counts the line ends of the bytes read since the last count.
  void CountLines();

  int fd_ = -1;
  bool ended_ = true;
  // The bytes the file is known to hold beyond those read, or 0 when not known.
  std::size_t known_left_ = 0;
  std::unique_ptr<char[]> buffer_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  // The bytes before `counted_` are counted in `line_ends_`; `after_cr_` tells whether
  // the last of them was a CR (so that an LF next ends no line of its own).
  const char* counted_ = nullptr;
  std::uint32_t line_ends_ = 0;
  bool after_cr_ = false;
};

}  // namespace veltrane
