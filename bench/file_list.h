#pragma once

// The list of files the floor programs read (veltrane-read-list, veltrane-read-rules):
// a text file of names, one a line, made beforehand. Plain C library calls only, so that
// a floor program starts as fast as any small program.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veltrane::bench {

// Reads each file named in the file `list` with `read_one(name)` (blank lines skipped),
// which tells whether the file opened; prints "N files read, M did not open" and returns
// the exit code: 0 when every file opened, 1 when one did not, 2 (the error printed) when
// the list cannot be read.
template <typename ReadOne>
int ReadListedFiles(const char* list, ReadOne read_one) {
  std::FILE* file = std::fopen(list, "rb");
  if (file == nullptr) {
    std::perror(list);
    return 2;
  }
  std::size_t capacity = 64 * 1024;
  char* names = static_cast<char*>(std::malloc(capacity + 1));
  std::size_t size = 0;
  for (;;) {
    size += std::fread(names + size, 1, capacity - size, file);
    if (size < capacity) break;
    capacity *= 2;
    names = static_cast<char*>(std::realloc(names, capacity + 1));
  }
  std::fclose(file);
  names[size] = '\0';
  unsigned long files = 0;
  unsigned long failed = 0;
  for (char* name = names; name < names + size;) {
    char* end = std::strchr(name, '\n');
    if (end == nullptr) end = names + size;
    *end = '\0';
    if (*name != '\0') {
      if (read_one(name)) {
        ++files;
      } else {
        ++failed;
      }
    }
    name = end + 1;
  }
  std::free(names);
  std::printf("%lu files read, %lu did not open\n", files, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace veltrane::bench
