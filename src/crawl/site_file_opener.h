#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "crawl/site_file_name.h"

namespace veltrane {

// Opens the files of one crawl's site for reading. Only a regular file (after
// following symbolic links) opens; nothing blocks, so a FIFO, socket, device or
// directory named by a link is simply not opened. Where the exact name does not
// exist, each component below the base directory is matched ignoring the case of a
// to z, the first matching entry in byte order taken; directory listings are read
// once per opener and kept.
class SiteFileOpener {
 public:
  // The descriptor of the open regular file (the caller closes it), or -1 when the
  // name does not open. `found_ignoring_case` is set when the file was found only by
  // the case-blind match, cleared otherwise.
  int Open(const SiteFileName& name, bool& found_ignoring_case);

  // The existing name that matches `name` component by component ignoring case, as
  // Open would take it (the base directory as given, then the names on disk); empty
  // when there is none.
  std::string MatchIgnoringCase(const SiteFileName& name);

 private:
  // Folded name (a to z as A to Z) of each entry, mapped to the first such entry in
  // byte order. Empty for a directory that cannot be listed.
  using Listing = std::unordered_map<std::string, std::string>;

  // The entry of directory `dir` that matches `component` ignoring case, or null.
  const std::string* MatchEntry(const std::string& dir, std::string_view component);
  const Listing& ListingOf(const std::string& dir);

  std::unordered_map<std::string, Listing> listings_;
};

}  // namespace veltrane
