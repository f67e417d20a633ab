#include "html5/html5_link_source.h"

#include <algorithm>
#include <string>
#include <utility>

#include "crawl/crawl_progress.h"
#include "crawl/link_scanner.h"
#include "crawl/site_crawl.h"
#include "crawl/site_file_name.h"
#include "html5/css_tokenizer.h"
#include "html5/html_link_collector.h"
#include "html5/page_lines.h"
#include "html5/resolved_references.h"
#include "html5/web_file_kind.h"
#include "model/byte_scan.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

constexpr std::size_t kBytesPerPump = 4096;

void Pump() {
  if (ActiveProgressWindow != nullptr) ActiveProgressWindow->PumpMessages();
}

// The page's bytes, read straight into the text; the progress window is pumped once
// for each 4 KiB.
std::string ReadWhole(PageReader& file) {
  std::string text;
  std::size_t since_pump = 0;
  while (const std::size_t got = file.AppendTo(text)) {
    for (since_pump += got; since_pump >= kBytesPerPump; since_pump -= kBytesPerPump) {
      Pump();
      if (CancelRequested) return text;
    }
  }
  return text;
}

bool IsFragmentOnly(std::string_view reference) {
  while (!reference.empty() && static_cast<unsigned char>(reference.front()) <= 0x20) {
    reference.remove_prefix(1);
  }
  return !reference.empty() && reference.front() == '#';
}

// A directory name that no path of a site holds: set in front of a base's path, it
// is still there after resolving a reference unless the reference's ".." climbed
// above the top directory.
constexpr std::string_view kAboveTopMark = "/%00veltrane-top%00";

// True when `reference` is a relative path (URL standard: a path-relative URL string):
// no scheme, and no "/" or "\\" first.
bool IsPathRelative(std::string_view reference) {
  while (!reference.empty() && static_cast<unsigned char>(reference.front()) <= 0x20) {
    reference.remove_prefix(1);
  }
  if (reference.empty() || reference.front() == '/' || reference.front() == '\\') return false;
  const std::size_t end = reference.find_first_of(":/\\?#");
  if (end == std::string_view::npos || reference[end] != ':' || end == 0) return true;
  const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!is_alpha(reference.front())) return true;
  for (const char c : reference.substr(0, end)) {
    if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return true;
  }
  return false;
}

// True when resolving the relative path `reference` against `base` climbs above the
// top directory, where resolving stops (URL standard, path state's "..").
bool ClimbsAboveTop(const WebUrl& base, std::string_view reference) {
  if (!IsPathRelative(reference)) return false;
  WebUrl marked = base;
  marked.Path.insert(0, kAboveTopMark);
  const std::optional<WebUrl> url = ResolveUrl(marked, reference);
  return url && url->Scheme == base.Scheme && url->Host == base.Host &&
         url->Path.compare(0, kAboveTopMark.size(), kAboveTopMark) != 0;
}

// `reference` resolved against `base` as AddressOf hands it, without the kept
// references.
bool ResolvedAddressOf(const WebUrl& base, std::string_view reference, const LinkAddress& page,
                       const SiteScope& scope, FoundLink& link, AddressRoom& room) {
  LinkAddress& address = link.Address;
  if (IsFragmentOnly(reference)) {
    Str255 path(reference.substr(reference.find('#')));
    LinkScanner::ResolvePath(path, page.Path);
    address.Scheme = page.Scheme;
    address.Host = page.Host;
    address.Path = path;
    return true;
  }
  WebUrl& url = room.Url;
  if (!ResolveUrlInto(base, reference, url)) return false;
  address.Scheme = url.Scheme;
  std::string& below = room.Below;
  if (scope.PathOnSite(url, below)) {
    for (char& c : below) {
      if (c == '/') c = '\\';
    }
    address.Host = scope.Host();
    address.Path = below;
    return true;
  }
  link.Offsite = true;
  link.WholeAddress = AddressWithoutFragment(url);
  address.Host = url.Host;
  address.Path = url.Path.substr(1) + url.Query + url.Fragment;
  return true;
}

// What a kept reference resolved to, into `link`.
void Take(const ResolvedReference& resolved, FoundLink& link) {
  link.Address.Scheme = resolved.Scheme;
  link.Address.Host = resolved.Host;
  link.Address.Path = resolved.Path;
  link.Offsite = resolved.Offsite;
  link.WholeAddress.assign(resolved.WholeAddress);
}

// True when the fragment `fragment` (from its "#" on) stands at the end of the path
// as it is written: it holds no blank or control byte (which resolving drops) and no
// "/" or "\\" (which a site's path turns).
bool FragmentStaysAsWritten(std::string_view fragment) {
  for (const char c : fragment) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == '/' || c == '\\') return false;
  }
  return true;
}

// The link `reference` of page `page` as the crawl records it, resolved against
// `base`, or taken from room.Resolved where it is kept there (and kept there where
// it may be); false for a reference that is left out. "x.htm#part" is "x.htm" kept
// or resolved, its fragment added to the path, where the fragment stays as written:
// the pages of a site link to many places of one page.
bool AddressOf(const WebUrl& base, std::string_view reference, const LinkAddress& page,
               const SiteScope& scope, FoundLink& link, AddressRoom& room) {
  LinkAddress& address = link.Address;
  link.Offsite = false;
  link.WholeAddress.clear();
  if (room.Resolved == nullptr) return ResolvedAddressOf(base, reference, page, scope, link, room);
  const std::size_t hash = reference.find('#');
  const bool split =
      hash != std::string_view::npos && hash > 0 && FragmentStaysAsWritten(reference.substr(hash));
  const std::string_view kept = split ? reference.substr(0, hash) : reference;
  const std::string_view fragment = split ? reference.substr(hash) : std::string_view();
  const ResolvedReferences::Key key = ResolvedReferences::KeyOf(kept);
  if (!key.MayKeep) return ResolvedAddressOf(base, reference, page, scope, link, room);
  if (const ResolvedReference* resolved = room.Resolved->Find(kept, key)) {
    Take(*resolved, link);
  } else {
    if (!ResolvedAddressOf(base, kept, page, scope, link, room)) return false;
    room.Resolved->Keep(kept, key,
                        {address.Scheme.View(), address.Host.View(), address.Path.View(),
                         link.Offsite, link.WholeAddress});
  }
  address.Path.Append(fragment);
  return true;
}

// The URL the links of page `page`, whose links are `links`, are resolved against:
// its own, or its <base href>.
WebUrl BaseOf(const HtmlLinks& links, const LinkAddress& page, const SiteScope& scope) {
  WebUrl page_url = scope.UrlOf(page.Scheme.View(), page.Path.View());
  if (links.HasBase) {
    if (std::optional<WebUrl> resolved = ResolveUrl(page_url, links.BaseHref)) return *resolved;
  }
  return page_url;
}

// `found` as the crawl records it, into `link` (whose texts' room is used again);
// false for a link that is left out.
bool ResolveLink(const HtmlLink& found, const WebUrl& base, const LinkAddress& page,
                 const SiteScope& scope, FoundLink& link, AddressRoom& room) {
  link.Stylesheet = found.Stylesheet;
  if (!AddressOf(base, found.Url, page, scope, link, room)) return false;
  link.Address.Line = found.Line;
  return true;
}

// The references of a stylesheet, as the links of a page without <base>, each on
// the line it stands on.
HtmlLinks StylesheetLinks(std::string_view css) {
  HtmlLinks links;
  PageLines lines(css);
  for (const CssReference& reference : CssReferences(css)) {
    links.Add(reference.Url, lines.LineAt(reference.Offset), reference.Import);
  }
  return links;
}

LinkAddress AddressOfNode(const LinkNode& node) {
  LinkAddress address;
  address.Scheme = node.Scheme;
  address.Host = node.Host;
  address.Path = node.Path;
  return address;
}

}  // namespace

Html5LinkSource::Html5LinkSource(unsigned parse_ahead_workers, std::string path_prefix)
    : parse_ahead_workers_(parse_ahead_workers), path_prefix_(std::move(path_prefix)) {}

bool Html5LinkSource::IsPage(std::string_view path) const {
  if (WebFileKindOf(path) != WebFileKind::Other) return true;
  return stylesheets_.count(std::string(BeforeQueryOrFragment(path))) != 0;
}

bool Html5LinkSource::IsHomePage(std::string_view path) const {
  return WebFileKindOf(path) == WebFileKind::Page;
}

std::vector<FoundLink> Html5LinkSource::AddressesOf(const HtmlLinks& links, const LinkAddress& page,
                                                    const SiteScope& scope, bool keep_written,
                                                    ResolvedReferences* kept) {
  const WebUrl base = BaseOf(links, page, scope);
  std::vector<FoundLink> found;
  found.reserve(links.Size());
  AddressRoom room;
  room.Resolved = kept;
  if (kept != nullptr) kept->UseBase(base);
  for (const HtmlLink& html_link : links.Links()) {
    FoundLink link;
    if (!ResolveLink(html_link, base, page, scope, link, room)) continue;
    if (keep_written && !link.Offsite) {
      link.Written = html_link.Url;
      link.AboveTop = ClimbsAboveTop(base, html_link.Url);
    }
    found.push_back(std::move(link));
  }
  return found;
}

std::vector<PageToParse> Html5LinkSource::PagesToParse(const std::vector<FoundLink>& links,
                                                       const std::string& base_dir,
                                                       const LinkExclusion* exclusion) {
  std::vector<PageToParse> pages;
  for (const FoundLink& link : links) {
    const std::string_view path = link.Address.Path.View();
    if (link.Offsite || WebFileKindOf(path) != WebFileKind::Page) continue;
    const SiteFileName name(base_dir, path);
    if (!name.MayOpen()) continue;
    if (exclusion != nullptr && exclusion->ExcludesOnSite(path, name.BelowBase())) continue;
    pages.push_back({name.Text(), link.Address});
  }
  return pages;
}

void Html5LinkSource::Load(PageReader& file, const SiteMap& map, const Str255& page_path) {
  loaded_ = true;
  found_ = HtmlLinks();
  next_ = 0;
  const std::string bytes = ReadWhole(file);
  if (CancelRequested || map.Cursor == nullptr || map.Root == nullptr) return;
  if (!scope_) {
    scope_.emplace(map.Root->Scheme.View(), map.SiteHost.ToString(), path_prefix_,
                   map.FileBaseDir());
  }
  page_ = AddressOfNode(*map.Cursor);
  // A directory's index page is a page whatever its name.
  const bool index_page = page_.Path != page_path;
  page_.Path = page_path;
  if (index_page || WebFileKindOf(page_.Path.View()) == WebFileKind::Page) {
    LoadPage(bytes, map);
  } else {
    found_ = StylesheetLinks(bytes);
  }
  base_ = BaseOf(found_, page_, *scope_);
  resolved_.UseBase(base_);
  room_.Resolved = &resolved_;
}

void Html5LinkSource::LoadPage(const std::string& html, const SiteMap& map) {
  const std::string base_dir(map.FileBaseDir());
  if (ahead_ == nullptr) {
    // The workers see copies: the map is the crawl's alone.
    ahead_ = std::make_unique<PageParseAhead>(
        parse_ahead_workers_, [scope = *scope_, base_dir, exclusion = exclusion_](
                                  const LinkAddress& ahead_page, const HtmlLinks& found) {
          return PagesToParse(AddressesOf(found, ahead_page, scope), base_dir, exclusion);
        });
  }
  const std::string file_name = SiteFileName(base_dir, page_.Path.View()).Text();
  bool parsed_ahead = false;
  found_ = ahead_->Links(file_name, html, order_, parsed_ahead);
  if (anchors_ != nullptr) KeepAnchors(map, page_.Path, found_.Anchors);
  if (!parsed_ahead && parse_ahead_workers_ > 0) {
    ahead_->Queue(order_, PagesToParse(AddressesOf(found_, page_, *scope_), base_dir, exclusion_));
  }
}

bool Html5LinkSource::WrittenFormsOf(PageReader& file, const SiteMap& map, const LinkNode& page,
                                     const Str255& page_path, std::vector<WrittenLink>& forms) {
  const std::string bytes = ReadWhole(file);
  if (CancelRequested || !scope_ || map.Root == nullptr) return false;
  LinkAddress address = AddressOfNode(page);
  // Read as Load reads it: a directory's index page is a page whatever its name.
  const bool index_page = address.Path != page_path;
  address.Path = page_path;
  const bool as_page = index_page || WebFileKindOf(address.Path.View()) == WebFileKind::Page;
  const HtmlLinks links = as_page ? CollectHtmlLinks(bytes) : StylesheetLinks(bytes);
  const WebUrl base = BaseOf(links, address, *scope_);
  forms.clear();
  forms.reserve(links.Size());
  // The crawl made one child of each link handed, in order: only a link whose child
  // is missing needs its written form, the others are left empty.
  const LinkNode* child = page.FirstChild;
  FoundLink link;
  AddressRoom room;
  for (const HtmlLink& html_link : links.Links()) {
    if (!ResolveLink(html_link, base, address, *scope_, link, room)) continue;
    WrittenLink form;
    if (!link.Offsite && child != nullptr && !child->Exists && !child->Offsite) {
      form.Text = html_link.Url;
      form.AboveBase = ClimbsAboveTop(base, html_link.Url);
    }
    forms.push_back(std::move(form));
    if (child != nullptr) child = child->Next;
  }
  return true;
}

void Html5LinkSource::KeepAnchors(const SiteMap& map, const Str255& page_path,
                                  const std::vector<std::string>& names) {
  const std::string_view base = map.FileBaseDir();
  anchors_->Add(SiteFileName(base, page_path.View()).BelowBase(), names);
  // A directory's index page is also known by the directory's name.
  const std::string_view node_path = map.Cursor->Path.View();
  if (node_path != page_path.View()) {
    anchors_->Add(SiteFileName(base, node_path).BelowBase(), names);
  }
}

bool Html5LinkSource::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) {
  return FindNextLinkAt(file, address, map, map.Cursor ? map.Cursor->Path.Text() : Str255());
}

bool Html5LinkSource::FindNextLinkAt(PageReader& file, LinkAddress& address, const SiteMap& map,
                                     const Str255& page_path) {
  if (!loaded_) Load(file, map, page_path);
  last_offsite_ = false;
  last_whole_address_.clear();
  // Each link is resolved as it is handed, into texts used again from link to link.
  while (!CancelRequested && next_ < found_.Size()) {
    if (!ResolveLink(found_[next_++], base_, page_, *scope_, link_, room_)) continue;
    Pump();
    // A stylesheet is read like a page once its node is reached, after every link
    // of this page has been handed.
    if (link_.Stylesheet && !link_.Offsite) {
      stylesheets_.emplace(BeforeQueryOrFragment(link_.Address.Path.View()));
    }
    last_offsite_ = link_.Offsite;
    std::swap(last_whole_address_, link_.WholeAddress);
    // `address` comes empty: its room goes to the next link.
    SwapAddresses(address, link_.Address);
    return true;
  }
  loaded_ = false;
  found_ = HtmlLinks();
  return false;
}

}  // namespace veltrane
