#pragma once

#include <cstdint>

namespace veltrane {

// Told how far a file being written has come, and asked whether to go on: the
// way a window shows progress and offers Cancel while a large file is written.
class WriteProgress {
 public:
  virtual ~WriteProgress() = default;
  // `bytes` in all have reached the file. False stops the writing: nothing more
  // is written, and the file counts as cancelled.
  virtual bool Written(std::uint64_t bytes) = 0;
};

}  // namespace veltrane
