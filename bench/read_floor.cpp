/*
 * Lists the files of a site and reads them with plain POSIX calls. Sorting the list gives repeated
 * passes the same file order, and one buffer of PageReader's block size serves the whole pass.
 */
#include "read_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "crawl/page_reader.h"

namespace veltrane::bench {

std::vector<std::string> ListSiteFiles(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(directory, error), end;
  // The error_code overloads report a failed step through `error` instead of throwing.
  for (; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

ReadFloorResult ReadEveryFile(const std::vector<std::string>& files) {
  const std::size_t block = PageReader::kBufferSize;
  const std::unique_ptr<char[]> buffer(new char[block]);
  ReadFloorResult result;
  for (const std::string& name : files) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ++result.Files;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.get(), block);
      // End of file and a read error both stop here; the file still counts as opened.
      if (n <= 0) break;
      result.Bytes += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
  }
  return result;
}

}  // namespace veltrane::bench
