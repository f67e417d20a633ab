#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "crawl/link_source.h"
#include "html5/page_parse_ahead.h"
#include "html5/web_url.h"

namespace veltrane {

// Finds the links of a page as a browser does, with an HTML5 parser, for the crawl
// in place of the classic scanner. The first call for a page reads it whole and
// parses it; each call then hands one link. A target is resolved against the page's
// own URL (Scheme "://" Host "/" and the page's Path with "\" as "/") or against its
// <base href>; on the site's own host (matched ignoring letter case) its Path is the
// resolved path below the top directory with "/" turned into "\", its query and
// fragment kept; on other hosts the path keeps its "/". A reference that is only a
// fragment ("#top") stays a link into the page, written as the classic scanner
// writes it (the page's directory, then the fragment). References that name no
// host's file (mailto:, javascript:, data:, tel:) are left out. Pumps
// ActiveProgressWindow once per link and per 4 KiB read; stops on CancelRequested.
class Html5LinkSource : public LinkSource {
 public:
  // With `parse_ahead_workers` threads, the on-site pages a page links to are parsed
  // ahead while the crawl goes on (see PageParseAhead); the links found are the same.
  explicit Html5LinkSource(unsigned parse_ahead_workers = 0);

  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) override;

  // The link `reference` of the page `page` (a node of `map`) as the crawl records
  // it, resolved against `base`; false for a reference that is left out.
  static bool AddressOf(const WebUrl& base, std::string_view reference, const LinkNode& page,
                        const SiteMap& map, LinkAddress& address);
  // The URL of the page of node `page`: its Scheme and Host, and its Path below "/".
  static WebUrl PageUrl(const LinkNode& page);

 private:
  void Load(PageReader& file, const SiteMap& map);
  // Queues the pages among links_ that the crawl may read next.
  void ParseAhead(const SiteMap& map);

  std::unique_ptr<PageParseAhead> ahead_;
  bool loaded_ = false;
  std::vector<LinkAddress> links_;
  std::size_t next_ = 0;
};

}  // namespace veltrane
