#include "cli/file_below_base.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace veltrane {
namespace {

// `name` made absolute against the working directory, split at "/", empty and "."
// segments left out ("a//b/./c/" is a, b, c).
std::vector<std::string> Segments(const std::string& name) {
  std::string whole = name;
  if (whole.empty() || whole[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
    whole = std::string(cwd) + "/" + whole;
  }
  std::vector<std::string> segments;
  std::size_t at = 0;
  while (at <= whole.size()) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string segment = whole.substr(at, end - at);
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    at = end + 1;
  }
  return segments;
}

// The segments of `file` after those of `base`, joined with "/"; nothing when `base`'s
// are not its beginning, or are all of it.
std::optional<std::string> Below(const std::vector<std::string>& base,
                                 const std::vector<std::string>& file) {
  if (file.size() <= base.size()) return std::nullopt;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (base[i] != file[i] || base[i] == "..") return std::nullopt;
  }
  std::string below;
  for (std::size_t i = base.size(); i < file.size(); ++i) {
    if (file[i] == "..") return std::nullopt;
    if (!below.empty()) below.push_back('/');
    below += file[i];
  }
  return below;
}

}  // namespace

std::optional<std::string> ResolvedDirectory(const std::string& dir) {
  char* resolved = ::realpath(dir.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string text(resolved);
  ::free(resolved);
  return text;
}

std::optional<std::string> FileBelowBase(const std::string& base_dir, const std::string& file) {
  if (std::optional<std::string> below = Below(Segments(base_dir), Segments(file))) return below;
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::optional<std::string> base = ResolvedDirectory(base_dir);
  const std::optional<std::string> dir =
      ResolvedDirectory(slash == 0 ? "/" : file.substr(0, slash));
  if (!base || !dir) return std::nullopt;
  return Below(Segments(*base), Segments(*dir + "/" + file.substr(slash + 1)));
}

}  // namespace veltrane
