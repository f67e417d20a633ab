#include "cli/exclusion_patterns.h"

#include <cerrno>
#include <cstddef>
#include <sstream>

#include "model/regular_file.h"

namespace veltrane {
namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The most an exclude file is taken to hold: a list of expressions, never a dump.
constexpr std::size_t kMaxExcludeFileBytes = std::size_t{64} << 20;

// Reads the exclude file as every file beside the site is read: only a regular file,
// never waiting (a FIFO, a device or a directory is refused unopened).
bool ReadWhole(const std::string& file_name, std::string& text, std::string& error) {
  int reason = 0;
  if (ReadWholeFile(file_name, kMaxExcludeFileBytes, text, reason)) return true;
  error = "--exclude-file " + file_name + ": " +
          (reason == EFBIG ? std::string("larger than 64 MiB") : FileErrorText(reason));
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
