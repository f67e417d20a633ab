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
#include "model/regular_file.h"
#include "model/visited_index.h"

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
  // The cast keeps bytes from 0x80 up from counting as negative, and so as blanks, where char is
  // signed.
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
WebUrl BaseOf(bool has_base, std::string_view base_href, const LinkAddress& page,
              const SiteScope& scope) {
  WebUrl page_url = scope.UrlOf(page.Scheme.View(), page.Path.View());
  if (has_base) {
    if (std::optional<WebUrl> resolved = ResolveUrl(page_url, base_href)) return *resolved;
  }
  return page_url;
}

WebUrl BaseOf(const HtmlLinks& links, const LinkAddress& page, const SiteScope& scope) {
  return BaseOf(links.HasBase, links.BaseHref, page, scope);
}

// True when what `reference` resolves to may depend on the query or fragment of the
// page's address, not only on its path: a reference whose path is empty (nothing but
// a query or a fragment, perhaps after a scheme, "http:#top"), which takes the page's
// own path, and, without a query of its own, the page's query (URL standard, relative
// state); a fragment alone is also written behind the page's whole path. The bytes
// up to 0x20 are left out, as the URL parser trims them and drops tabs and newlines.
bool DependsOnPageAddress(std::string_view reference) {
  std::string kept;
  for (const char c : reference) {
    if (static_cast<unsigned char>(c) > 0x20) kept.push_back(c);
  }
  std::string_view rest = kept;
  const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!rest.empty() && is_alpha(rest.front())) {
    std::size_t end = 1;
    while (end < rest.size() && (is_alpha(rest[end]) || (rest[end] >= '0' && rest[end] <= '9') ||
                                 rest[end] == '+' || rest[end] == '-' || rest[end] == '.')) {
      ++end;
    }
    if (end < rest.size() && rest[end] == ':') rest.remove_prefix(end + 1);
  }
  return rest.empty() || rest.front() == '?' || rest.front() == '#';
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

void Html5LinkSource::ResolveAhead(HtmlLinks&& links, PageReadAhead& ahead, const SiteScope& scope,
                                   const std::string& base_dir, const LinkExclusion* exclusion,
                                   bool keep_anchors, PageParseAhead& parse_ahead,
                                   ResolvedReferences& kept) {
  const WebUrl base = BaseOf(links, ahead.Page, scope);
  ahead.HasBase = links.HasBase;
  ahead.BaseHref = std::move(links.BaseHref);
  kept.UseBase(base);
  FoundLink link;
  AddressRoom room;
  room.Resolved = &kept;
  for (const HtmlLink& found : links.Links()) {
    if (DependsOnPageAddress(found.Url)) {
      ahead.Links.AddWritten(found.Url, found.Line, found.Stylesheet);
      continue;
    }
    if (!AddressOf(base, found.Url, ahead.Page, scope, link, room)) continue;
    const LinkAddress& address = link.Address;
    ahead.Links.AddResolved(address.Scheme.View(), address.Host.View(), address.Path.View(),
                            found.Line, link.Offsite, found.Stylesheet, link.WholeAddress);
    const std::string_view path = address.Path.View();
    if (link.Offsite || WebFileKindOf(path) != WebFileKind::Page) continue;
    if (!parse_ahead.FirstSeen(VisitedKeyOf(path))) continue;
    const SiteFileName name(base_dir, path);
    if (!name.MayOpen()) continue;
    if (exclusion != nullptr && exclusion->ExcludesOnSite(path, name.BelowBase())) continue;
    ahead.Next.push_back({name.Text(), address});
  }
  if (keep_anchors) ahead.Anchors = std::move(links.Anchors);
}

void Html5LinkSource::Load(PageReader& file, const SiteMap& map, const Str255& page_path) {
  loaded_ = true;
  found_ = HtmlLinks();
  next_ = 0;
  ahead_page_.reset();
  next_ahead_ = 0;
  written_base_.reset();
  const bool known = map.Cursor != nullptr && map.Root != nullptr;
  bool as_page = false;
  if (known) {
    if (!scope_) {
      scope_.emplace(map.Root->Scheme.View(), map.SiteHost.ToString(), path_prefix_,
                     map.FileBaseDir());
    }
    page_ = AddressOfNode(*map.Cursor);
    // A directory's index page is a page whatever its name.
    const bool index_page = page_.Path != page_path;
    page_.Path = page_path;
    as_page = index_page || WebFileKindOf(page_.Path.View()) == WebFileKind::Page;
  }
  if (as_page && ahead_ != nullptr) {
    LoadAhead(file, map);
    return;
  }
  const std::string bytes = ReadWhole(file);
  if (CancelRequested || !known) return;
  if (as_page) {
    ++pages_read_;
    bytes_read_ += bytes.size();
    LoadPage(bytes, map);
  } else {
    found_ = StylesheetLinks(bytes);
  }
  base_ = BaseOf(found_, page_, *scope_);
  resolved_.UseBase(base_);
  room_.Resolved = &resolved_;
  if (as_page && parse_ahead_workers_ > 0 && ReadAheadPays()) StartReadingAhead(map);
}

void Html5LinkSource::LoadPage(const std::string& html, const SiteMap& map) {
  found_ = CollectHtmlLinks(html);
  if (anchors_ != nullptr) KeepAnchors(map, page_.Path, found_.Anchors);
}

void Html5LinkSource::StartReadingAhead(const SiteMap& map) {
  const std::string base_dir(map.FileBaseDir());
  const bool keep_anchors = anchors_ != nullptr;
  // The workers see copies: the map is the crawl's alone.
  ahead_ = std::make_unique<PageParseAhead>(
      parse_ahead_workers_,
      [scope = *scope_, base_dir, exclusion = exclusion_, keep_anchors](
          const PageToParse& page, PageReadAhead& ahead, PageParseAhead& parse_ahead) {
        // Each worker keeps the references it resolved, as the crawl does.
        thread_local ResolvedReferences kept;
        std::string bytes;
        int error = 0;
        ahead.Read = ReadStampedFile(page.FileName, bytes, ahead.Stamp, error);
        if (!ahead.Read) return;
        HtmlLinks links = CollectHtmlLinks(bytes);
        bytes = std::string();  // gone before the links wait
        ResolveAhead(std::move(links), ahead, scope, base_dir, exclusion, keep_anchors, parse_ahead,
                     kept);
      });
  // The pages the page just read links to are the first to read; it is read.
  ahead_->FirstSeen(VisitedKeyOf(page_.Path.View()));
  PageReadAhead page;
  page.Page = page_;
  ResolveAhead(HtmlLinks(found_), page, *scope_, base_dir, exclusion_, false, *ahead_, resolved_);
  ahead_->Queue(page.Next);
  resolved_.UseBase(base_);
}

bool Html5LinkSource::ReadAheadPays() const {
  return pages_read_ > 0 && bytes_read_ / pages_read_ >= read_ahead_from_;
}

void Html5LinkSource::LoadAhead(PageReader& file, const SiteMap& map) {
  const std::string base_dir(map.FileBaseDir());
  const bool keep_anchors = anchors_ != nullptr;
  std::unique_ptr<PageReadAhead> ahead = ahead_->Take(VisitedKeyOf(page_.Path.View()));
  FileStamp stamp;
  // The same file, unchanged, read for the same site: its links are those this read
  // would find.
  if (ahead != nullptr && ahead->Page.Scheme == page_.Scheme && ahead->Page.Host == page_.Host &&
      file.Stamp(stamp) && stamp == ahead->Stamp) {
    // The progress window is pumped as often as reading the page would.
    for (std::uint64_t left = stamp.Size / kBytesPerPump; left > 0; --left) {
      Pump();
      if (CancelRequested) return;
    }
    ahead_page_ = std::move(ahead);
  } else {
    ahead.reset();
    const std::string bytes = ReadWhole(file);
    if (CancelRequested) return;
    ahead_page_ = std::make_unique<PageReadAhead>();
    ahead_page_->Page = page_;
    ResolveAhead(CollectHtmlLinks(bytes), *ahead_page_, *scope_, base_dir, exclusion_, keep_anchors,
                 *ahead_, resolved_);
    ahead_->Queue(ahead_page_->Next);
  }
  ahead_page_->Next = std::vector<PageToParse>();
  if (anchors_ != nullptr) KeepAnchors(map, page_.Path, ahead_page_->Anchors);
}

bool Html5LinkSource::NextLinkAhead(LinkAddress& address) {
  ResolvedLinks::Link& next = ahead_link_;
  while (!CancelRequested && ahead_page_->Links.Next(next_ahead_, next)) {
    if (next.Written) {
      if (!written_base_) {
        written_base_ = BaseOf(ahead_page_->HasBase, ahead_page_->BaseHref, page_, *scope_);
        resolved_.UseBase(*written_base_);
        room_.Resolved = &resolved_;
      }
      if (!AddressOf(*written_base_, next.Path, page_, *scope_, link_, room_)) continue;
      link_.Address.Line = next.Line;
      SwapAddresses(address, link_.Address);
      std::swap(last_whole_address_, link_.WholeAddress);
    } else {
      address.Scheme = next.Scheme;
      address.Host = next.Host;
      address.Path = next.Path;
      address.Line = next.Line;
      link_.Offsite = next.Offsite;
      last_whole_address_.assign(next.WholeAddress);
    }
    Pump();
    // As FindNextLinkAt: a stylesheet is read like a page once its node is reached.
    if (next.Stylesheet && !link_.Offsite) {
      stylesheets_.emplace(BeforeQueryOrFragment(address.Path.View()));
    }
    last_offsite_ = link_.Offsite;
    return true;
  }
  loaded_ = false;
  ahead_page_.reset();
  return false;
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
  if (ahead_page_ != nullptr) return NextLinkAhead(address);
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
