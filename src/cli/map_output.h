#pragma once

#include <functional>
#include <string>

#include "cli/cli_options.h"
#include "mapfile/output_buffer.h"

namespace veltrane {

// Where veltrane-map writes its map (or its --junit report): a file, opened before
// the crawl so that a file that cannot be written is told at once, or standard output
// (without -o, and for "-o -"). The file is opened as every file beside the site is
// written: only a regular file, the open never waiting. It is emptied only when it is
// written; a run that writes none (no links, out of memory) leaves a file that was
// there as it was, and removes one that it made.
class MapOutput {
 public:
  MapOutput() = default;
  MapOutput(const MapOutput&) = delete;
  MapOutput& operator=(const MapOutput&) = delete;
  ~MapOutput();

  // Opens the file `name` for writing later. False, with `message` saying what and
  // why, when it cannot be opened. Without a call, Write writes to standard output.
  bool Open(const std::string& name, std::string& message);

  // Whether the map goes to a file (else to standard output).
  bool ToFile() const { return fd_ >= 0; }

  // Has `write` fill the file, emptied first, or standard output, and closes the
  // file. False, with `message` naming where and why, when a write or the close
  // fails. `what` is how standard output is named in that message.
  bool Write(const std::function<void(OutputBuffer&)>& write, const std::string& what,
             std::string& message);

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
};

// Whether `options` send the map to standard output: without -o, or with "-o -".
bool MapToStandardOutput(const CliOptions& options);

}  // namespace veltrane
