#include "cli/exclusion_patterns.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace veltrane {
namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool ReadWhole(const std::string& file_name, std::string& text, std::string& error) {
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  ssize_t n = fd < 0 ? -1 : 0;
  char block[65536];
  while (fd >= 0 && (n = ::read(fd, block, sizeof block)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  const int reason = errno;
  if (fd >= 0) ::close(fd);
  if (n == 0) return true;
  error = "--exclude-file " + file_name + ": " + std::strerror(reason);
  return false;
}

bool LoadFile(const std::string& file_name, LinkExclusion& exclusion, std::string& error) {
  std::string text;
  if (!ReadWhole(file_name, text, error)) return false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsBlank(line) || line[0] == '#') continue;
    const std::string why = LinkExclusion::PatternError(line);
    if (!why.empty()) {
      error = file_name + ":" + std::to_string(number) + ": " + line +
              " is not a regular expression: " + why;
      return false;
    }
    exclusion.Add(line);
  }
  return true;
}

}  // namespace

bool LoadExclusion(const CliOptions& options, LinkExclusion& exclusion, std::string& error) {
  for (const std::string& pattern : options.Excludes) exclusion.Add(pattern);
  for (const std::string& file_name : options.ExcludeFiles) {
    if (!LoadFile(file_name, exclusion, error)) return false;
  }
  return true;
}

}  // namespace veltrane
