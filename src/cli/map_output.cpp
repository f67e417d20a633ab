/*
 * Gives the map one destination, chosen by whether Open succeeded: a descriptor held in fd_, or
 * standard output while fd_ is -1. Write passes that descriptor on to the file writer and gives up
 * the claim to it, and the destructor cleans up only what is still held.
 */
#include "cli/map_output.h"

#include <unistd.h>

#include <cerrno>

#include "mapfile/whole_file_writer.h"
#include "model/regular_file.h"

namespace veltrane {
namespace {

std::string CouldNotWriteFile(const std::string& name, int error) {
  return "Could not write the file " + name + ": " + FileErrorText(error);
}

}  // namespace

bool MapToStandardOutput(const CliOptions& options) {
  return !options.NoMap && (!options.OutputFile || *options.OutputFile == "-");
}

MapOutput::~MapOutput() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (created_) ::unlink(name_.c_str());
}

bool MapOutput::Open(const std::string& name, std::string& message) {
  name_ = name;
  int error = 0;
  fd_ = OpenRegularFileForWriting(name_, false, created_, error);
  if (fd_ >= 0) return true;
  message = CouldNotWriteFile(name_, error);
  return false;
}

bool MapOutput::Write(const std::function<void(OutputBuffer&)>& write, const std::string& what,
                      std::string& message) {
  if (fd_ < 0) {
    OutputBuffer out(STDOUT_FILENO);
    write(out);
    if (out.Flush()) return true;
    message = "Could not write " + what + ": " + FileErrorText(out.Error());
    return false;
  }
  // Clearing fd_ makes the destructor return early, so it neither closes the descriptor again nor
  // removes a partly written file. A second Write would then go to standard output.
  const int fd = fd_;
  // From here on the file is the map's, whatever becomes of the writing.
  fd_ = -1;
  created_ = false;
  int error = 0;
  if (WriteOpenedFile(fd, name_, write, error) == FileOutcome::Written) return true;
  message = CouldNotWriteFile(name_, error);
  return false;
}

}  // namespace veltrane
