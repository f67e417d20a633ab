#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

// The error of a name that is there but is not a regular file (a FIFO, socket,
// device or directory): nothing beside the site is read or written through it,
// and it is never opened, as opening a device can act on it. Not an errno value.
constexpr int kNotRegularFile = -1;

// The words for an error of the functions below: "not a regular file" for
// kNotRegularFile, else strerror's.
std::string FileErrorText(int error);

// Whether `name` is there but cannot be read for want of permission: a directory on
// its way may not be searched, or it (a file or a directory) may not be read. False
// for a name that is not there, or that opens.
bool PermissionDenied(const std::string& name);

// Opens `name`, looked up in directory `dir` (AT_FDCWD: the working directory), for
// reading without blocking, only when it is a regular file after following symbolic
// links: checked by name first, so anything else is never opened, and again once
// open, for a file replaced in between. -1 otherwise, with `error` an errno value
// (ENOENT and ENOTDIR: no such name) or kNotRegularFile; `size` the bytes the open
// file holds.
int OpenRegularFileAt(int dir, const char* name, int& error, std::size_t& size);

// Reads all of the regular file `name` as OpenRegularFileAt opens it into `bytes`.
// False, with `error` set, when it does not open, a read fails (EIO and the like),
// or it holds more than `max_size` bytes (EFBIG, nothing read).
bool ReadWholeFile(const std::string& name, std::size_t max_size, std::string& bytes, int& error);

// What tells one state of a file from another: the file it is (device and inode),
// the bytes it holds and the times of its last change of content and of status. A
// file rewritten keeps its stamp only when all of these come out the same.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t Modified = 0;  // nanoseconds
  std::int64_t Changed = 0;   // nanoseconds

  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.Modified == b.Modified && a.Changed == b.Changed;
  }
  friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

// The stamp of the open file `fd`; false when fstat fails.
bool StampOfOpenFile(int fd, FileStamp& stamp);

// Reads all of the regular file `name` as OpenRegularFileAt opens it into `bytes`
// (replaced), straight into the text, with the stamp the open file had. False, with
// `error` set, when it does not open or a read fails.
bool ReadStampedFile(const std::string& name, std::string& bytes, FileStamp& stamp, int& error);

// Opens `name` (handed to the file system whole) for writing, creating it where it
// is not there; a name that is there and is not a regular file (after following
// symbolic links) is refused unopened, and a file that is no regular file once open
// is closed again. The open does not wait; writes to the descriptor block as usual.
// With `empty` the file is emptied, else left as it is. `created` tells whether this
// call made it under `name` itself (not through a symbolic link). -1 with `error`
// (an errno value, or kNotRegularFile) when it cannot be opened; nothing is changed
// then.
int OpenRegularFileForWriting(std::string_view name, bool empty, bool& created, int& error);

}  // namespace veltrane
