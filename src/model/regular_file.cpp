#include "model/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace veltrane {
namespace {

// The error of a name that exists as `mode` but is not a regular file.
int NotRegularError(mode_t mode) { return S_ISDIR(mode) ? EISDIR : kNotRegularFile; }

// Clears O_NONBLOCK again, so that writes wait for room as usual.
bool MakeBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Whether the open `fd` is a regular file (`info` then its status); closed when not,
// the name having been replaced after its check.
bool StillRegular(int fd, struct stat& info, int& error) {
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return true;
  ::close(fd);
  error = kNotRegularFile;
  return false;
}

int OpenForWriting(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string FileErrorText(int error) {
  if (error == kNotRegularFile) return "not a regular file";
  return std::strerror(error);
}

bool PermissionDenied(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return errno == EACCES;
  const int flags = S_ISDIR(info.st_mode) ? O_RDONLY | O_DIRECTORY : O_RDONLY;
  if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return false;
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EACCES;
}

int OpenRegularFileAt(int dir, const char* name, int& error, std::size_t& size) {
  struct stat before;
  if (::fstatat(dir, name, &before, 0) != 0) {
    error = errno;
    return -1;
  }
  if (!S_ISREG(before.st_mode)) {
    error = NotRegularError(before.st_mode);
    return -1;
  }
  const int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat info;
  if (!StillRegular(fd, info, error)) return -1;
  size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  return fd;
}

namespace {

// Appends the rest of the open file `fd`, which said it holds `size` bytes, to
// `bytes`, read straight into the text and to its end whatever the size said; false
// with `error` when a read fails or more than `max_size` bytes come (EFBIG).
bool AppendRest(int fd, std::size_t size, std::size_t max_size, std::string& bytes, int& error) {
  const std::size_t start = bytes.size();
  std::size_t got = 0;
  // One byte more than told, so that the end shows without growing.
  bytes.resize(start + std::min(size, max_size) + 1);
  for (;;) {
    if (start + got == bytes.size()) bytes.resize(start + 2 * got);
    const ssize_t n = ::read(fd, &bytes[start + got], bytes.size() - start - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) {
      bytes.resize(start + got);
      return n == 0;
    }
    got += static_cast<std::size_t>(n);
    // A file that grows while it is read is held to the same bound.
    if (got > max_size) {
      error = EFBIG;
      bytes.resize(start + got);
      return false;
    }
  }
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::size_t max_size, std::string& bytes, int& error) {
  std::size_t size = 0;
  const int fd = OpenRegularFileAt(AT_FDCWD, name.c_str(), error, size);
  if (fd < 0) return false;
  bool ok = size <= max_size;
  if (!ok) error = EFBIG;
  if (ok) ok = AppendRest(fd, size, max_size, bytes, error);
  ::close(fd);
  return ok;
}

namespace {

FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.Device = static_cast<std::uint64_t>(info.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.Size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  stamp.Modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  stamp.Changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                  static_cast<std::int64_t>(info.st_ctim.tv_nsec);
  return stamp;
}

}  // namespace

bool StampOfOpenFile(int fd, FileStamp& stamp) {
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0) return false;
  stamp = StampOf(info);
  return true;
}

bool ReadStampedFile(const std::string& name, std::string& bytes, FileStamp& stamp, int& error) {
  bytes.clear();
  std::size_t size = 0;
  const int fd = OpenRegularFileAt(AT_FDCWD, name.c_str(), error, size);
  if (fd < 0) return false;
  bool ok = StampOfOpenFile(fd, stamp);
  if (!ok) error = errno;
  if (ok) ok = AppendRest(fd, size, std::numeric_limits<std::size_t>::max(), bytes, error);
  if (!ok) bytes.clear();
  ::close(fd);
  return ok;
}

int OpenRegularFileForWriting(std::string_view name, bool empty, bool& created, int& error) {
  created = false;
  if (name.find('\0') != std::string_view::npos) {
    error = EINVAL;
    return -1;
  }
  const std::string path(name);
  struct stat before;
  const bool there = ::stat(path.c_str(), &before) == 0;
  if (there && !S_ISREG(before.st_mode)) {
    error = NotRegularError(before.st_mode);
    return -1;
  }
  int fd = -1;
  if (!there) {
    fd = OpenForWriting(path, O_CREAT | O_EXCL);
    created = fd >= 0;
  }
  if (fd < 0 && (there || errno == EEXIST)) fd = OpenForWriting(path, 0);
  // A symbolic link to no file: the file it names is made (and kept, as removing
  // `name` would take the link away instead).
  if (fd < 0 && errno == ENOENT && !there) fd = OpenForWriting(path, O_CREAT);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat info;
  if (!StillRegular(fd, info, error)) {
    if (created) ::unlink(path.c_str());
    created = false;
    return -1;
  }
  if (!MakeBlocking(fd) || (empty && ::ftruncate(fd, 0) != 0)) {
    error = errno;
    ::close(fd);
    if (created) ::unlink(path.c_str());
    created = false;
    return -1;
  }
  return fd;
}

}  // namespace veltrane
