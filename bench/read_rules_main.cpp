// veltrane-read-rules: the read floor of a site under the crawl's own rules on files,
// as a whole process. For each name of a list made beforehand (one a line, below DIR or
// beginning with DIR and "/"), it makes exactly the system calls the crawl makes for a
// file it opens: a stat of the name relative to DIR, held open as a path only; for a
// regular file only, an open that does not block, a stat of the open file (the file was
// not replaced in between, and its size), reads up to that size and to the end, a close.
// No directory walk, no scan, no map.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file_list.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;  // the crawl's page buffer

// Reads the open file to its end: once `size` bytes are read (a size the stat gave) it
// stops without asking for more, as the crawl's page reader does; should the file end
// sooner or hold more, it reads until a read finds the end.
void ReadToEnd(int fd, std::size_t size, char* buffer) {
  std::size_t left = size;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    const auto got = static_cast<std::size_t>(n);
    if (left == got) return;
    left = left > got ? left - got : 0;
  }
}

// The crawl's calls for one name; false when it names no regular file.
bool ReadUnderRules(int dir, const char* name, char* buffer) {
  struct stat before;
  if (::fstatat(dir, name, &before, 0) != 0 || !S_ISREG(before.st_mode)) return false;
  const int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  ReadToEnd(fd, info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, buffer);
  ::close(fd);
  return true;
}

// `name` relative to `dir`: the part after `dir` and its slashes when it begins with them.
const char* BelowDirectory(const char* name, const char* dir, std::size_t dir_length) {
  if (std::strncmp(name, dir, dir_length) != 0 || name[dir_length] != '/') return name;
  name += dir_length;
  while (*name == '/') ++name;
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '-') {
    const bool asked = argc == 2 && argv[1][0] == '-';
    std::fputs(
        "usage: veltrane-read-rules DIR LIST\n"
        "For every file named in LIST, one a line: a stat relative to DIR and, for a regular\n"
        "file, an open without blocking, a stat of the open file, reads to its end, a close.\n",
        asked ? stdout : stderr);
    return asked ? 0 : 2;
  }
  const char* dir_name = argv[1];
  std::size_t dir_length = std::strlen(dir_name);
  while (dir_length > 1 && dir_name[dir_length - 1] == '/') --dir_length;
  const int dir = ::open(dir_name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    std::perror(dir_name);
    return 2;
  }
  static char buffer[kBlock];
  const int code = veltrane::bench::ReadListedFiles(argv[2], [&](const char* name) {
    return ReadUnderRules(dir, BelowDirectory(name, dir_name, dir_length), buffer);
  });
  ::close(dir);
  return code;
}
