#pragma once

#include <string_view>

#include "crawl/page_reader.h"
#include "model/link_address.h"
#include "model/site_map.h"

namespace veltrane {

// Finds the links of one page for the crawl in place of the LinkScanner, with the
// same contract: each call fills `address` (expected empty) with the next link of
// the page open in `file`, whose node is `map.Cursor`, and returns true; it returns
// false once the page has no more links or CancelRequested is set. The crawl calls
// it until it returns false before it closes the page. The source also says which
// files are pages, and which links are offsite even on the site's host.
class LinkSource {
 public:
  virtual ~LinkSource() = default;
  virtual bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) = 0;
  // The same for a page read at `page_path` rather than at the Cursor node's Path (a
  // directory's index page), against which its links are resolved. A source that
  // resolves nothing itself may keep this default, which ignores `page_path`.
  virtual bool FindNextLinkAt(PageReader& file, LinkAddress& address, const SiteMap& map,
                              const Str255& page_path) {
    static_cast<void>(page_path);
    return FindNextLink(file, address, map);
  }
  // True when the link that FindNextLink handed last is offsite, whatever its Host.
  virtual bool LastLinkIsOffsite() const = 0;
  // The whole address (see OffsiteAddresses) of the link that FindNextLink handed
  // last, when it is offsite and the source knows it; empty otherwise.
  virtual std::string_view LastLinkWholeAddress() const { return {}; }
  // True when the file of `path` (a node's Path) is a page whose links the source
  // reads; in place of IsHtmlName.
  virtual bool IsPage(std::string_view path) const = 0;
};

}  // namespace veltrane
