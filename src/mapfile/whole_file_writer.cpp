#include "mapfile/whole_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "model/regular_file.h"

namespace veltrane {
namespace {

// Opens `name` for writing, created or emptied; -1 when it cannot be. As every file
// written beside the site (OpenRegularFileForWriting): the open does not wait, and
// only a regular file is written (a FIFO, a device or a directory is refused).
int CreateFile(const std::string& name, int& error) {
  bool created = false;
  return OpenRegularFileForWriting(name, true, created, error);
}

// Takes back a cancelled file: `name` goes when it is still the regular file
// `fd` wrote; a regular file reached through a symbolic link is emptied instead.
// Anything else (a device, a FIFO) is left alone.
void TakeBack(const std::string& name, int fd) {
  struct stat written {};
  if (::fstat(fd, &written) != 0 || !S_ISREG(written.st_mode)) return;
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0) return;
  const bool same = named.st_dev == written.st_dev && named.st_ino == written.st_ino;
  if (same && S_ISREG(named.st_mode)) {
    ::unlink(name.c_str());
    return;
  }
  if (::ftruncate(fd, 0) != 0) return;
}

bool Close(int fd) {
  // A failed close may be the first sign of a lost write (a full disk over NFS).
  // Linux releases the descriptor even when close is interrupted.
  return ::close(fd) == 0 || errno == EINTR;
}

// Has `write` fill the open file `fd` (named `name`), then closes it.
FileOutcome WriteAndClose(int fd, const std::string& name,
                          const std::function<void(OutputBuffer&)>& write, WriteProgress* progress,
                          int& error) {
  OutputBuffer out(fd);
  out.SetProgress(progress);
  write(out);
  const bool written = out.Flush();
  if (out.Cancelled()) {
    TakeBack(name, fd);
    Close(fd);
    return FileOutcome::Cancelled;
  }
  const bool closed = Close(fd);
  error = !written ? out.Error() : closed ? 0 : errno;
  return written && closed ? FileOutcome::Written : FileOutcome::NotWritten;
}

}  // namespace

FileOutcome WriteWholeFile(std::string_view file_name,
                           const std::function<void(OutputBuffer&)>& write, WriteProgress* progress,
                           int* error) {
  int unused = 0;
  int& reason = error != nullptr ? *error : unused;
  reason = 0;
  if (file_name.find('\0') != std::string_view::npos) {
    reason = EINVAL;
    return FileOutcome::NotWritten;
  }
  const std::string name(file_name);
  const int fd = CreateFile(name, reason);
  if (fd < 0) return FileOutcome::NotWritten;
  return WriteAndClose(fd, name, write, progress, reason);
}

FileOutcome WriteOpenedFile(int fd, const std::string& name,
                            const std::function<void(OutputBuffer&)>& write, int& error) {
  error = 0;
  if (::ftruncate(fd, 0) != 0) {
    error = errno;
    Close(fd);
    return FileOutcome::NotWritten;
  }
  return WriteAndClose(fd, name, write, nullptr, error);
}

}  // namespace veltrane
