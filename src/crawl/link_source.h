#pragma once

#include <string_view>
#include <vector>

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
  // Reads the page open in `file` again, the page of the node `page` read at
  // `page_path`, and gives each of its links, in the order FindNextLink handed them,
  // as the page wrote it (empty for a link off the site; a source may leave empty
  // too the form of a link whose child of `page` is not missing). False, `forms` unchanged,
  // for a source that does not know how its links were written.
  virtual bool WrittenFormsOf(PageReader& file, const SiteMap& map, const LinkNode& page,
                              const Str255& page_path, std::vector<WrittenLink>& forms) {
    static_cast<void>(file);
    static_cast<void>(map);
    static_cast<void>(page);
    static_cast<void>(page_path);
    static_cast<void>(forms);
    return false;
  }
  // True when the file of `path` (a node's Path) is a page whose links the source
  // reads; in place of IsHtmlName.
  virtual bool IsPage(std::string_view path) const = 0;
  // The same for the home page, which is read only when it is an HTML page.
  virtual bool IsHomePage(std::string_view path) const { return IsPage(path); }
};

}  // namespace veltrane
