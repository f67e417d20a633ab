#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crawl/base_directory.h"
#include "crawl/flat_string_map.h"
#include "crawl/site_file_name.h"

namespace veltrane {

// Opens the files of one crawl's site for reading. Only a regular file (after
// following symbolic links) opens; nothing blocks, so a FIFO, socket, device or
// directory named by a link is simply not opened. Where the exact name does not
// exist, each component below the base directory takes the entry of its exact
// spelling in the directory reached so far, and only where there is none the first
// entry in byte order that matches it ignoring the case of a to z; there is no going
// back to try another. The site is taken not to change
// while one opener is in use: directory listings are read once and kept, and so is
// the outcome of each name tried.
class SiteFileOpener {
 public:
  // Whether a name opens, as Open decides it, and what it found.
  struct Check {
    bool Opens = false;
    bool FoundIgnoringCase = false;
    // The open file when the name had to be opened to answer (the caller closes it);
    // -1 when the outcome was remembered from an earlier try, or the name does not open.
    int Fd = -1;
    // The bytes the open file held when it was opened; 0 without Fd.
    std::size_t Size = 0;
  };

  // Whether `name` opens, without opening it again when CheckOpens has tried it before;
  // the outcome of a first try is remembered.
  Check CheckOpens(const SiteFileName& name);

  // What `name` opens: the descriptor of the open regular file (the caller closes it)
  // and the bytes it holds, and whether it was found only by the case-blind match;
  // Opens false, Fd -1, when the name does not open. Always tries, and leaves what
  // CheckOpens remembers as it is.
  Check Open(const SiteFileName& name);

  // The existing name that matches `name` component by component, as Open would take
  // it where the exact name does not exist (the base directory as given, then the
  // names on disk); empty when some component matches no entry, or when no component
  // needed its letter case ignored.
  std::string MatchIgnoringCase(const SiteFileName& name);

 private:
  // The entries of one directory, read once (only where a name did not open); empty for
  // a directory that cannot be listed. The names lie one after another in one text, and
  // two tables of entry numbers order them, so that no entry costs a string of its own.
  struct Listing {
    std::string Names;
    // Where each entry's name starts in Names; one more, its end, at the back.
    std::vector<std::uint32_t> Starts;
    // The entries in byte order of their names.
    std::vector<std::uint32_t> ByName;
    // The entries in order of their names with a to z taken as A to Z, those equal so
    // in byte order.
    std::vector<std::uint32_t> ByFolded;

    std::string_view Name(std::uint32_t entry) const {
      return std::string_view(Names).substr(Starts[entry], Starts[entry + 1] - Starts[entry]);
    }
  };

  // The entry of directory `dir` spelled as `component`, else the first in byte order
  // that matches it ignoring case (`folded` then set); empty when none does.
  std::string_view MatchEntry(const std::string& dir, std::string_view component, bool& folded);
  const Listing& ListingOf(const std::string& dir);

  // The directory the names are looked up below.
  BaseDirectory base_;
  std::unordered_map<std::string, Listing> listings_;
  // The outcome of every name tried, by its whole text: opens, and found ignoring case.
  struct Outcome {
    bool Opens = false;
    bool FoundIgnoringCase = false;
  };
  FlatStringMap<Outcome> outcomes_;
};

}  // namespace veltrane
