#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace veltrane {

// The names that fragments can point at in each page a crawl read (ids, and names
// of <a>), by the page's file name below the base directory. Letter case of a to z
// is ignored in file names, as the crawl ignores it when a name does not exist as
// written; two pages whose names differ only so pool their names.
class PageAnchors {
 public:
  // Records the names of the page read from `file_name` (below the base directory).
  void Add(std::string_view file_name, const std::vector<std::string>& names);

  // Whether the page of `file_name` was read, and so its names are known.
  bool WasRead(std::string_view file_name) const;

  // True when the fragment `fragment` (the text after "#", as written in the link)
  // finds its place in the page read from `file_name`, as a browser finds it: an
  // empty fragment, a name equal to the fragment as written or once percent-decoded,
  // or "top" in any letter case. Call only for a page that WasRead.
  bool Finds(std::string_view file_name, std::string_view fragment) const;

 private:
  std::unordered_map<std::string, std::unordered_set<std::string>> pages_;
};

}  // namespace veltrane
