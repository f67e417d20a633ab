#pragma once

#include <string_view>

namespace veltrane::bench {

// A file in memory holding `bytes`, read from its start after each Rewind, so that
// the scanner is measured without the disk.
class MemoryPage {
 public:
  explicit MemoryPage(std::string_view bytes);
  MemoryPage(const MemoryPage&) = delete;
  MemoryPage& operator=(const MemoryPage&) = delete;
  ~MemoryPage();

  // A new descriptor of the file, positioned at its start, for a PageReader to own.
  int Rewind() const;

 private:
  int fd_;
};

}  // namespace veltrane::bench
