#pragma once

#include <optional>
#include <string>

namespace veltrane {

// The part of the absolute file name `file` below the directory `base_dir`, with
// "/" between directories and no leading "/": found in the names as they are
// written (`base_dir` made absolute against the working directory, repeated and
// final slashes and "." segments left out), else with the symbolic links of both
// directories resolved (`file` need not exist; its directory must). Nothing when
// `file` does not lie below `base_dir`, or is `base_dir` itself.
std::optional<std::string> FileBelowBase(const std::string& base_dir, const std::string& file);

// The directory `dir` with its symbolic links resolved, or nothing when it does not
// exist.
std::optional<std::string> ResolvedDirectory(const std::string& dir);

}  // namespace veltrane
