#include "mapfile/map_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"
#include "model/str255.h"

namespace veltrane {
namespace {

void Report(MapFileMessages& messages, std::string_view lead, std::string_view file_name,
            std::string_view caption) {
  Str255 text(lead);
  text.Append(file_name);
  messages.Show(text.View(), caption);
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

bool MapFileWriter(SiteMap& map, std::string_view file_name, MapFileMessages& messages) {
  const int fd = CreateFile(file_name);
  if (fd < 0) {
    Report(messages, "Could not write the file ", file_name, "Error");
    return false;
  }
  OutputBuffer out(fd);
  MapTextWriter(kMapFileStyle).Write(map, out);
  const bool written = out.Flush();
  // A failed close may be the first sign of a lost write (a full disk over NFS).
  // Linux releases the descriptor even when close is interrupted.
  const bool closed = ::close(fd) == 0 || errno == EINTR;
  if (!written || !closed) {
    Report(messages, "Could not write the file ", file_name, "Error");
    return false;
  }
  Report(messages, "The file was successfully saved as ", file_name, "Update");
  return true;
}

}  // namespace veltrane
