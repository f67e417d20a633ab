// veltrane-read-list: the bare read floor of a site as a whole process. Reads a list
// of file names, one a line (made beforehand, for example by find and sort), then
// opens each file, reads it to its end and closes it: no stat, no directory walk.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The whole of `path`, NUL-terminated, or null; `size` its length.
char* ReadWhole(const char* path, std::size_t& size) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  std::size_t capacity = kBlock;
  char* text = static_cast<char*>(std::malloc(capacity + 1));
  size = 0;
  for (;;) {
    size += std::fread(text + size, 1, capacity - size, file);
    if (size < capacity) break;
    capacity *= 2;
    text = static_cast<char*>(std::realloc(text, capacity + 1));
  }
  std::fclose(file);
  text[size] = '\0';
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(
        "usage: veltrane-read-list LIST\n"
        "Opens, reads to the end and closes every file named in LIST, one a line.\n",
        argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  std::size_t size = 0;
  char* names = ReadWhole(argv[1], size);
  if (names == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  static char buffer[kBlock];
  unsigned long files = 0;
  unsigned long failed = 0;
  for (char* name = names; name < names + size;) {
    char* end = std::strchr(name, '\n');
    if (end == nullptr) end = names + size;
    *end = '\0';
    if (*name != '\0') {
      const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        ++failed;
      } else {
        ++files;
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
      }
    }
    name = end + 1;
  }
  std::printf("%lu files read, %lu did not open\n", files, failed);
  return failed == 0 ? 0 : 1;
}
