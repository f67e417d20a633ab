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
#include "html5/web_file_kind.h"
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

// Texts AddressOf uses again from link to link.
struct AddressRoom {
  WebUrl Url;
  std::string Below;
};

// The link `reference` of page `page` as the crawl records it, resolved against
// `base`; false for a reference that is left out.
bool AddressOf(const WebUrl& base, std::string_view reference, const LinkAddress& page,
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

// `path` without its query and fragment.
std::string_view FilePart(std::string_view path) {
  std::size_t end = 0;
  while (end < path.size() && path[end] != '#' && path[end] != '?') ++end;
  return path.substr(0, end);
}

// The references of a stylesheet, as the links of a page without <base>, each on
// the line it stands on.
HtmlLinks StylesheetLinks(std::string_view css) {
  HtmlLinks links;
  PageLines lines(css);
  for (CssReference& reference : CssReferences(css)) {
    if (reference.Import) links.Stylesheets.push_back(links.Urls.size());
    links.Urls.push_back(std::move(reference.Url));
    links.Lines.push_back(lines.LineAt(reference.Offset));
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
  return stylesheets_.count(std::string(FilePart(path))) != 0;
}

std::vector<FoundLink> Html5LinkSource::AddressesOf(const HtmlLinks& links, const LinkAddress& page,
                                                    const SiteScope& scope) {
  const WebUrl page_url = scope.UrlOf(page.Scheme.View(), page.Path.View());
  WebUrl base = page_url;
  if (links.HasBase) {
    if (std::optional<WebUrl> resolved = ResolveUrl(page_url, links.BaseHref)) base = *resolved;
  }
  std::vector<FoundLink> found;
  found.reserve(links.Urls.size());
  std::size_t next_stylesheet = 0;
  AddressRoom room;
  for (std::size_t i = 0; i < links.Urls.size(); ++i) {
    FoundLink link;
    const bool stylesheet =
        next_stylesheet < links.Stylesheets.size() && links.Stylesheets[next_stylesheet] == i;
    if (stylesheet) ++next_stylesheet;
    link.Stylesheet = stylesheet;
    if (!AddressOf(base, links.Urls[i], page, scope, link, room)) continue;
    if (i < links.Lines.size()) link.Address.Line = links.Lines[i];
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
  links_.clear();
  next_ = 0;
  const std::string bytes = ReadWhole(file);
  if (CancelRequested || map.Cursor == nullptr || map.Root == nullptr) return;
  if (!scope_) {
    scope_.emplace(map.Root->Scheme.View(), map.SiteHost.ToString(), path_prefix_,
                   map.FileBaseDir());
  }
  LinkAddress page = AddressOfNode(*map.Cursor);
  // A directory's index page is a page whatever its name.
  const bool index_page = page.Path != page_path;
  page.Path = page_path;
  if (index_page || WebFileKindOf(page.Path.View()) == WebFileKind::Page) {
    LoadPage(bytes, page, map);
  } else {
    links_ = AddressesOf(StylesheetLinks(bytes), page, *scope_);
  }
  RememberStylesheets();
}

void Html5LinkSource::LoadPage(const std::string& html, const LinkAddress& page,
                               const SiteMap& map) {
  const std::string base_dir(map.FileBaseDir());
  if (ahead_ == nullptr) {
    // The workers see copies: the map is the crawl's alone.
    ahead_ = std::make_unique<PageParseAhead>(
        parse_ahead_workers_, [scope = *scope_, base_dir, exclusion = exclusion_](
                                  const LinkAddress& ahead_page, const HtmlLinks& found) {
          return PagesToParse(AddressesOf(found, ahead_page, scope), base_dir, exclusion);
        });
  }
  const std::string file_name = SiteFileName(base_dir, page.Path.View()).Text();
  bool parsed_ahead = false;
  const HtmlLinks found = ahead_->Links(file_name, html, order_, parsed_ahead);
  links_ = AddressesOf(found, page, *scope_);
  if (anchors_ != nullptr) KeepAnchors(map, page.Path, found.Anchors);
  if (!parsed_ahead && parse_ahead_workers_ > 0) {
    ahead_->Queue(order_, PagesToParse(links_, base_dir, exclusion_));
  }
}

void Html5LinkSource::KeepAnchors(const SiteMap& map, const Str255& page_path,
                                  const std::vector<std::string>& names) {
  const std::string_view base = map.FileBaseDir();
  anchors_->Add(SiteFileName(base, page_path.View()).BelowBase(), names);
  // A directory's index page is also known by the directory's name.
  const Str255& node_path = map.Cursor->Path;
  if (node_path != page_path) {
    anchors_->Add(SiteFileName(base, node_path.View()).BelowBase(), names);
  }
}

void Html5LinkSource::RememberStylesheets() {
  for (const FoundLink& link : links_) {
    if (link.Stylesheet && !link.Offsite) {
      stylesheets_.emplace(FilePart(link.Address.Path.View()));
    }
  }
}

bool Html5LinkSource::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) {
  static const Str255 kNoPath;
  return FindNextLinkAt(file, address, map, map.Cursor ? map.Cursor->Path : kNoPath);
}

bool Html5LinkSource::FindNextLinkAt(PageReader& file, LinkAddress& address, const SiteMap& map,
                                     const Str255& page_path) {
  if (!loaded_) Load(file, map, page_path);
  last_offsite_ = false;
  last_whole_address_.clear();
  if (CancelRequested || next_ >= links_.size()) {
    loaded_ = false;
    links_.clear();
    return false;
  }
  Pump();
  last_offsite_ = links_[next_].Offsite;
  last_whole_address_ = links_[next_].WholeAddress;
  address = links_[next_++].Address;
  return true;
}

}  // namespace veltrane
