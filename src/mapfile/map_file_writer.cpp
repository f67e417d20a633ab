#include "mapfile/map_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"

namespace veltrane {
namespace {

MapFileOutcome Outcome(MapFileOutcome::Result what, std::string_view file_name) {
  MapFileOutcome outcome;
  outcome.What = what;
  outcome.FileName = std::string(file_name);
  return outcome;
}

// Opens `file_name` for writing, created or emptied; -1 when it cannot be. The
// open does not wait: a FIFO that nobody reads does not open (instead of blocking
// until someone does); once open, writes block as usual.
int CreateFile(std::string_view file_name) {
  if (file_name.find('\0') != std::string_view::npos) return -1;
  const std::string name(file_name);
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

MapFileOutcome MapFileWriter(const SiteMap& map, std::string_view file_name) {
  const int fd = CreateFile(file_name);
  if (fd < 0) return Outcome(MapFileOutcome::Result::CouldNotWrite, file_name);
  OutputBuffer out(fd);
  MapTextWriter(kMapFileStyle).Write(map, out);
  const bool written = out.Flush();
  // A failed close may be the first sign of a lost write (a full disk over NFS).
  // Linux releases the descriptor even when close is interrupted.
  const bool closed = ::close(fd) == 0 || errno == EINTR;
  if (!written || !closed) return Outcome(MapFileOutcome::Result::CouldNotWrite, file_name);
  return Outcome(MapFileOutcome::Result::Saved, file_name);
}

}  // namespace veltrane
