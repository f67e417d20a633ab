#pragma once

#include <cstddef>
#include <vector>

#include "mapfile/output_buffer.h"

namespace veltrane {

// Room for one record of a report, written straight into an OutputBuffer's block:
// Begin gives a place for at most `bound` bytes, End appends what was put there.
// A record longer than the whole block is put in a scratch buffer of its own and
// appended from there, so any capacity works.
class RecordRoom {
 public:
  explicit RecordRoom(OutputBuffer& out) : out_(out) {}

  char* Begin(std::size_t bound) {
    char* at = out_.Reserve(bound);
    in_scratch_ = at == nullptr;
    if (!in_scratch_) return at;
    scratch_.resize(bound);
    return scratch_.data();
  }

  // `end` is one past the last byte put at the place Begin gave.
  void End(const char* end) {
    if (!in_scratch_) {
      out_.Commit(end);
      return;
    }
    out_.Append(std::string_view(scratch_.data(), static_cast<std::size_t>(end - scratch_.data())));
  }

 private:
  OutputBuffer& out_;
  std::vector<char> scratch_;
  bool in_scratch_ = false;
};

}  // namespace veltrane
