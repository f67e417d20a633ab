#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrane::bench {

// Every regular file below `directory`, in byte order of their names; empty when
// the directory cannot be read.
std::vector<std::string> ListSiteFiles(const std::string& directory);

struct ReadFloorResult {
  std::size_t Files = 0;    // files that opened
  std::uint64_t Bytes = 0;  // bytes read from them
};

// The least a crawl of these files must do: open each once, read it to its end in
// blocks of the crawl's size, close it. A file that does not open is skipped.
ReadFloorResult ReadEveryFile(const std::vector<std::string>& files);

}  // namespace veltrane::bench
