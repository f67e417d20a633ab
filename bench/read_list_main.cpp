// veltrane-read-list: the bare read floor of a site as a whole process. Reads a list
// of file names, one a line (made beforehand, for example by find and sort), then
// opens each file, reads it to its end and closes it: no stat, no directory walk.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

#include "file_list.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(
        "usage: veltrane-read-list LIST\n"
        "Opens, reads to the end and closes every file named in LIST, one a line.\n",
        argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  static char buffer[kBlock];
  return veltrane::bench::ReadListedFiles(argv[1], [](const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    return true;
  });
}
