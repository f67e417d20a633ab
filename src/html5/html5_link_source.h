#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "crawl/link_exclusion.h"
#include "crawl/link_source.h"
#include "crawl/page_anchors.h"
#include "html5/html_links.h"
#include "html5/page_parse_ahead.h"
#include "html5/resolved_references.h"
#include "html5/site_scope.h"
#include "html5/web_url.h"

namespace veltrane {

// Texts the resolution of a link uses again from link to link, and the references
// resolved before that it may take (none where null).
struct AddressRoom {
  WebUrl Url;
  std::string Below;
  ResolvedReferences* Resolved = nullptr;
};

// A link as the HTML5 link source hands it to the crawl.
struct FoundLink {
  LinkAddress Address;
  // Not on the site, whatever its Host (another scheme, a file: URL outside the base
  // directory, a path outside the published directory).
  bool Offsite = false;
  // Linked as a stylesheet (<link rel=stylesheet>, @import).
  bool Stylesheet = false;
  // For an offsite link: its whole address without the fragment (see
  // AddressWithoutFragment); empty for a link on the site.
  std::string WholeAddress;
  // With written forms asked for (see WrittenFormsOf): the reference as the page wrote
  // it, character references decoded, for a link on the site; and whether its ".."
  // climbed above the site's top, where resolving stopped it.
  std::string Written;
  bool AboveTop = false;
};

// Finds the links of a page as a browser does, with an HTML5 parser, for the crawl
// in place of the classic scanner. The first call for a page reads it whole and
// parses it; each call then hands one link. A target is resolved against the page's
// own URL (its Scheme "://" Host, the directory the site is published under and the
// page's Path with "\" as "/"; for a page reached by a file: URL, the file's own
// file: URL) or against its <base href>; on the site (see SiteScope, whose scheme
// and host are the home page's) its Path is the resolved path below the site's top
// with "/" turned into "\", its query and fragment kept, and its Host the site's; off
// the site the path keeps its "/". A reference that is only a fragment ("#top") stays
// a link into the page, written as the classic scanner writes it (the page's
// directory, then the fragment). References that name no host's file (mailto:,
// javascript:, data:, tel:) are left out. A file is a page by its name (see
// WebFileKindOf); a stylesheet (named .css, or linked as one) is read like a page,
// its url() and @import targets resolved against its own URL. Pumps
// ActiveProgressWindow once per link and per 4 KiB read; stops on CancelRequested.
class Html5LinkSource : public LinkSource {
 public:
  // With `parse_ahead_workers` threads, the on-site pages a page links to are read,
  // and their links found and resolved, ahead of the crawl (see PageParseAhead); the
  // links handed are the same.
  // `path_prefix` is the directory the site is published under on its host.
  explicit Html5LinkSource(unsigned parse_ahead_workers = 0, std::string path_prefix = "/");

  // The mean size of the pages read so far from which on pages are read ahead (where
  // threads were asked for): on a site of small pages the threads cost more than they
  // save, as its pages take the crawl itself about as long as reading them does.
  static constexpr std::size_t kReadAheadFromPageBytes = 8 * 1024;
  void ReadAheadFromPageBytes(std::size_t bytes) { read_ahead_from_ = bytes; }

  // Records the names that fragments can point at of every page read in `anchors`,
  // which must outlive the crawl; null records nothing (the default).
  void KeepAnchorsIn(PageAnchors* anchors) { anchors_ = anchors; }

  // Parses no page ahead that `exclusion` matches, which the crawl never opens;
  // `exclusion` must outlive the crawl. Null (the default) leaves every page in.
  void ExcludeFromParseAhead(const LinkExclusion* exclusion) { exclusion_ = exclusion; }

  bool FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) override;
  bool FindNextLinkAt(PageReader& file, LinkAddress& address, const SiteMap& map,
                      const Str255& page_path) override;
  bool LastLinkIsOffsite() const override { return last_offsite_; }
  std::string_view LastLinkWholeAddress() const override { return last_whole_address_; }
  bool WrittenFormsOf(PageReader& file, const SiteMap& map, const LinkNode& page,
                      const Str255& page_path, std::vector<WrittenLink>& forms) override;
  bool IsPage(std::string_view path) const override;
  // A stylesheet or an image as the home page is not an HTML page, and is not read.
  bool IsHomePage(std::string_view path) const override;

  // The links of page `page` as the crawl records them, resolved against its URL or
  // its <base href>; with `kept`, the references kept there are taken from it and
  // those resolved are kept there, as the crawl keeps them from page to page.
  static std::vector<FoundLink> AddressesOf(const HtmlLinks& links, const LinkAddress& page,
                                            const SiteScope& scope, bool keep_written = false,
                                            ResolvedReferences* kept = nullptr);

  // `links`, those of the page `ahead.Page`, resolved as the crawl records them into
  // ahead.Links (a reference that depends on the page's query or fragment kept as
  // written, for the address the crawl reads the page at), with the pages among them
  // that the crawl may read later (on the site, a page by its name, its file allowed
  // to open under `base_dir`, not matched by `exclusion` and first seen by
  // `parse_ahead`) into ahead.Next; the names of its anchors too with `keep_anchors`.
  // References resolved before are taken from `kept`, and those resolved kept there.
  static void ResolveAhead(HtmlLinks&& links, PageReadAhead& ahead, const SiteScope& scope,
                           const std::string& base_dir, const LinkExclusion* exclusion,
                           bool keep_anchors, PageParseAhead& parse_ahead,
                           ResolvedReferences& kept);

 private:
  void Load(PageReader& file, const SiteMap& map, const Str255& page_path);
  void LoadPage(const std::string& html, const SiteMap& map);
  // Records `names` for the page read at `page_path`, whose node is map.Cursor.
  void KeepAnchors(const SiteMap& map, const Str255& page_path,
                   const std::vector<std::string>& names);
  // Loads the page as the workers read pages: taken from them where one read this very
  // file for the same site, else read and resolved here, its pages queued for them.
  void LoadAhead(PageReader& file, const SiteMap& map);
  // The next link of the page loaded by LoadAhead.
  bool NextLinkAhead(LinkAddress& address);
  // Starts the workers, the pages that the page just loaded links to queued first.
  void StartReadingAhead(const SiteMap& map);
  // True once the pages read so far pay for reading ahead.
  bool ReadAheadPays() const;

  unsigned parse_ahead_workers_;
  std::string path_prefix_;
  std::size_t read_ahead_from_ = kReadAheadFromPageBytes;
  // The pages read before any was read ahead, and their bytes.
  std::size_t pages_read_ = 0;
  std::size_t bytes_read_ = 0;
  std::optional<SiteScope> scope_;
  std::unique_ptr<PageParseAhead> ahead_;
  PageAnchors* anchors_ = nullptr;
  const LinkExclusion* exclusion_ = nullptr;
  bool loaded_ = false;
  // The page being read: its address, the URL its links resolve against, its links'
  // texts, and the next of them to hand.
  LinkAddress page_;
  WebUrl base_;
  HtmlLinks found_;
  std::size_t next_ = 0;
  // The page being read as LoadAhead loads it, where the next of its links lies, the
  // link read last, and the URL its links kept as written resolve against, once known.
  std::unique_ptr<PageReadAhead> ahead_page_;
  std::size_t next_ahead_ = 0;
  ResolvedLinks::Link ahead_link_;
  std::optional<WebUrl> written_base_;
  // The link being handed, and the texts its resolution uses, kept from link to link.
  FoundLink link_;
  AddressRoom room_;
  // The references resolved on the pages of the latest directories.
  ResolvedReferences resolved_;
  bool last_offsite_ = false;
  std::string last_whole_address_;
  // The Paths (cut at "#" or "?") of the site's files linked as stylesheets.
  std::unordered_set<std::string> stylesheets_;
};

}  // namespace veltrane
