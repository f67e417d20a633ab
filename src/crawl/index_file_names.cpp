/*
 * Splits a comma-separated list into index file names, passing each through the same check and
 * handing the list over only when every name passes.
 */
#include "crawl/index_file_names.h"

namespace veltrane {

std::string IndexFileNameProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name == "." || name == "..") return "it names a directory";
  if (name.find('/') != std::string_view::npos) return "it holds \"/\"";
  if (name.find('\\') != std::string_view::npos) return "it holds \"\\\"";
  if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  return "";
}

bool ParseIndexFileList(std::string_view list, std::vector<std::string>& names,
                        std::string& error) {
  // Names gather here first, so a refusal halfway leaves the caller's list untouched.
  std::vector<std::string> found;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (!name.empty()) {
      const std::string problem = IndexFileNameProblem(name);
      if (!problem.empty()) {
        error = std::string(name) + " is not a file name: " + problem;
        return false;
      }
      found.emplace_back(name);
    }
    // The last name has no comma after it; going on would wrap npos + 1 to 0, remove nothing and
    // loop forever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  names = std::move(found);
  return true;
}

}  // namespace veltrane
