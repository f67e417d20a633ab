#pragma once

#include <string>
#include <string_view>

namespace veltrane {

class SiteMap;
struct LinkNode;

// The name of a link's file as handed to the file system: the base directory
// followed by the link's path in full (never cut), every "\" turned into "/", the
// path cut at its first "#" or "?", percent escapes decoded once after the cut, and
// then the "." and ".." segments of the path removed as text, as a browser removes
// them, whatever directories exist. A name whose ".." climbs above the base
// directory (kept as decoded), one that holds a NUL byte, one that ends in "/" (a
// directory) and one of a link into a page are formed but do not open.
class SiteFileName {
 public:
  SiteFileName() = default;
  SiteFileName(std::string_view base_dir, std::string_view path);
  // Forms the name anew, as the constructor does, keeping the memory it had.
  void Assign(std::string_view base_dir, std::string_view path);

  // True when nothing of a file name stands before the first "#" or "?" of `path`
  // (the text before it is empty or ends with "\" or "/"): the link points into a
  // page and no file is opened for it. False for a path without "#" and "?".
  static bool PointsIntoPage(std::string_view path);

  // The whole name: Base() followed by BelowBase().
  const std::string& Text() const { return text_; }
  // The base directory with "\" turned into "/", as given otherwise.
  std::string_view Base() const { return std::string_view(text_).substr(0, base_length_); }
  // The path after the turn, the cut, the decoding and the removal of dot segments.
  std::string_view BelowBase() const { return std::string_view(text_).substr(base_length_); }

  bool IntoPage() const { return into_page_; }
  // True when a ".." segment (after decoding) climbs above the base directory.
  bool ClimbsAboveBase() const { return climbs_; }
  bool HoldsNul() const { return holds_nul_; }
  // True when the name ends in "/": it names a directory, never a file.
  bool NamesDirectory() const { return names_directory_; }
  // True when the name may be handed to the file system at all.
  bool MayOpen() const { return !into_page_ && !climbs_ && !holds_nul_ && !names_directory_; }

 private:
  std::string text_;
  std::size_t base_length_ = 0;
  // The base directory as given for the name before, and whether it held a NUL.
  std::string base_given_;
  bool has_base_ = false;
  bool base_holds_nul_ = false;
  bool into_page_ = false;
  bool climbs_ = false;
  bool holds_nul_ = false;
  bool names_directory_ = false;
};

// The name handed to the file system for `node`'s file below the map's base directory (formed
// even where it would not be opened).
std::string FileNameOf(const SiteMap& map, const LinkNode& node);

}  // namespace veltrane
