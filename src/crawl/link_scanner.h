#pragma once

#include <string_view>

#include "crawl/page_reader.h"
#include "model/link_address.h"
#include "model/site_map.h"
#include "model/str255.h"

namespace veltrane {

// Reads the links of one HTML page, one per call. It knows no HTML: a link tag is
// "<" (blanks allowed before the name) followed by the capital "A" or by "IMG",
// and its target is the next quoted text anywhere after the name. It keeps no
// state between calls except the position of the file.
class LinkScanner {
 public:
  // Reads on from the file's position to the end of the next link tag and fills
  // `address` (expected empty), completing what the target lacks from
  // `map.Cursor`, the page being read, and the line of the tag's "<". True when a
  // tag was recognised, even when the file ended inside it; false at end of file or
  // when CancelRequested is found set before a byte, `address` then unchanged. Pumps
  // ActiveProgressWindow (when there is one) once per byte read outside a tag.
  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) const;
  // The same for a page read at `page_path` rather than at the Cursor node's Path (a
  // directory's index page): relative paths are resolved against `page_path`.
  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map,
                    const Str255& page_path) const;
  // The same, and `whole` (emptied first) becomes the whole address of a link
  // written with a scheme and a host (see OffsiteAddresses): the scheme in lower case,
  // the host, the port when it is given, and the path however long, blanks removed
  // as from the Path, the fragment cut off. Empty for any other link.
  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map,
                    const Str255& page_path, std::string& whole) const;

  // A path holding a backslash, or read in a page that lies in the base directory,
  // stays as it is; any other gets the directory of `page_path` (up to and
  // including its last backslash) in front, cut at 255 characters.
  static void ResolvePath(Str255& path, const Str255& page_path);

  // True when `word` equals one of the 15 known scheme names exactly, case included.
  static bool IsKnownScheme(std::string_view word);
};

}  // namespace veltrane
