#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::fuzz {

// A small site described by a fuzz input, made on disk for one crawl.
//
// The input's first line is "home TAB host TAB scheme TAB cancel TAB index", cancel
// being the number of the byte read at the top level of a page (1 = the first) while
// which Cancel is pressed (none when absent or 0), and index the comma-separated
// index files, taken only when veltrane-map would take them as --index-files (absent:
// see IndexFiles). Every later line that
// starts with "@" begins an entry: "@" KIND " " NAME, then the entry's content up
// to the next such line. KIND is f (a regular file holding the content), u (the
// same, mode 000), d (a directory), l (a symbolic link to the content's first
// line), p (a FIFO) or s (a socket). NAME is relative to the site's directory;
// a name that would leave it is skipped, as is a link whose target would (apart
// from a few fixed devices and files of the system); a target may climb with ".."
// as long as it stays inside.
struct FuzzSite {
  struct Entry {
    char Kind;
    std::string Name;
    std::string Content;
  };

  static FuzzSite Parse(std::string_view input);

  // Makes the entries below `dir`, which exists and is empty. Entries that cannot
  // be made (a name taken, a parent that is a file) are left out.
  void Make(const std::string& dir) const;

  std::string Home;
  std::string Host;
  std::string Scheme;
  long CancelAtPump = 0;
  // The pump at which a harness presses Cancel: the input's own, or `last` when the
  // input names none or a later one, so that every crawl ends in bounded time.
  long CancelPumpAtMost(long last) const {
    return CancelAtPump > 0 && CancelAtPump < last ? CancelAtPump : last;
  }
  // The index files the crawl tries, when the input gives a list that is accepted.
  bool IndexFilesGiven = false;
  std::vector<std::string> IndexFiles;
  std::vector<Entry> Entries;
};

}  // namespace veltrane::fuzz
