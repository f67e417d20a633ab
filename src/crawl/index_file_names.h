#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// What keeps `name` from standing for a directory as its index file: an index file
// is a plain file name inside the directory, so a name holding "/", "\" or a NUL
// byte, an empty name, "." and ".." are refused. Empty when `name` is a file name.
std::string IndexFileNameProblem(std::string_view name);

// The index files of a comma-separated LIST, in its order, empty names left out
// ("" and "," name none). False, with `error` naming the first name that is not a
// file name and why, when any is not; `names` is then left as it was.
bool ParseIndexFileList(std::string_view list, std::vector<std::string>& names, std::string& error);

}  // namespace veltrane
