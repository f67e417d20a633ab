// veltrane-read-floor: opens and reads every file of a site once, and says how fast.

#include <chrono>
#include <cstdio>
#include <string>

#include "read_floor.h"

int main(int argc, char** argv) {
  // A single argument beginning with a dash is treated as a request for help, with status 0; a
  // wrong argument count is an error, with status 2.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(
        "usage: veltrane-read-floor DIR\n"
        "Opens, reads to the end and closes every regular file below DIR once.\n",
        argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  const std::vector<std::string> files = veltrane::bench::ListSiteFiles(argv[1]);
  // Started after the listing, so the directory walk is not timed.
  const auto start = std::chrono::steady_clock::now();
  const veltrane::bench::ReadFloorResult result = veltrane::bench::ReadEveryFile(files);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double seconds = took.count();
  std::printf("%zu files, %llu bytes in %.3f s: %.0f files/s, %.1f MB/s\n", result.Files,
              static_cast<unsigned long long>(result.Bytes), seconds,
              seconds > 0 ? result.Files / seconds : 0.0,
              seconds > 0 ? result.Bytes / seconds / 1e6 : 0.0);
  // Files that did not open make the counts differ, giving status 1.
  return result.Files == files.size() ? 0 : 1;
}
