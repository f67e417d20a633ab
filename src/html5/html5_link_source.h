#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "crawl/link_source.h"
#include "crawl/page_anchors.h"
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

  // Records the names that fragments can point at of every page read in `anchors`,
  // which must outlive the crawl; null records nothing (the default).
  void KeepAnchorsIn(PageAnchors* anchors) { anchors_ = anchors; }

  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) override;
  bool FindNextLinkAt(PageReader& file, LinkAddress& address, const SiteMap& map,
                      const Str255& page_path) override;

  // The links of page `page` as the crawl records them, resolved against its URL or
  // its <base href>; `site_host` is the site's own host.
  static std::vector<LinkAddress> AddressesOf(const HtmlLinks& links, const LinkAddress& page,
                                              std::string_view site_host);
  // The URL of page `page`: its Scheme and Host, and its Path below "/".
  static WebUrl PageUrl(const LinkAddress& page);

 private:
  void Load(PageReader& file, const SiteMap& map, const Str255& page_path);
  // Records `names` for the page read at `page_path`, whose node is map.Cursor.
  void KeepAnchors(const SiteMap& map, const Str255& page_path,
                   const std::vector<std::string>& names);
  // The pages among `links` that the crawl may read later.
  static std::vector<PageToParse> PagesToParse(const std::vector<LinkAddress>& links,
                                               const std::string& site_host,
                                               const std::string& base_dir);

  unsigned parse_ahead_workers_;
  std::unique_ptr<PageParseAhead> ahead_;
  PageAnchors* anchors_ = nullptr;
  CrawlOrder order_;  // of the page being read
  bool loaded_ = false;
  std::vector<LinkAddress> links_;
  std::size_t next_ = 0;
};

}  // namespace veltrane
