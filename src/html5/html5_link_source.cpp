#include "html5/html5_link_source.h"

#include <string>

#include "crawl/crawl_progress.h"
#include "crawl/link_scanner.h"
#include "crawl/site_crawl.h"
#include "crawl/site_file_name.h"
#include "html5/html_link_collector.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

constexpr std::size_t kBytesPerPump = 4096;

void Pump() {
  if (ActiveProgressWindow != nullptr) ActiveProgressWindow->PumpMessages();
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string ReadWhole(PageReader& file) {
  std::string text;
  std::size_t since_pump = 0;
  while (!file.AtEnd()) {
    text.push_back(file.Read());
    if (++since_pump == kBytesPerPump) {
      since_pump = 0;
      Pump();
      if (CancelRequested) break;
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

// The link `reference` of page `page` as the crawl records it, resolved against
// `base`; false for a reference that is left out.
bool AddressOf(const WebUrl& base, std::string_view reference, const LinkAddress& page,
               std::string_view site_host, LinkAddress& address) {
  if (IsFragmentOnly(reference)) {
    Str255 path(reference.substr(reference.find('#')));
    LinkScanner::ResolvePath(path, page.Path);
    address.Scheme = page.Scheme;
    address.Host = page.Host;
    address.Path = path;
    return true;
  }
  const std::optional<WebUrl> url = ResolveUrl(base, reference);
  if (!url) return false;
  const bool on_site = EqualIgnoringCase(url->Host, site_host);
  std::string path = url->Path.substr(1) + url->Query + url->Fragment;
  if (on_site) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  address.Scheme = url->Scheme;
  address.Host = on_site ? site_host : std::string_view(url->Host);
  address.Path = path;
  return true;
}

LinkAddress AddressOfNode(const LinkNode& node) {
  LinkAddress address;
  address.Scheme = node.Scheme;
  address.Host = node.Host;
  address.Path = node.Path;
  return address;
}

}  // namespace

Html5LinkSource::Html5LinkSource(unsigned parse_ahead_workers)
    : parse_ahead_workers_(parse_ahead_workers) {}

WebUrl Html5LinkSource::PageUrl(const LinkAddress& page) {
  WebUrl url;
  for (char c : page.Scheme.View()) url.Scheme.push_back(Lower(c));
  for (char c : page.Host.View()) url.Host.push_back(Lower(c));
  url.Path = "/";
  for (char c : page.Path.View()) url.Path.push_back(c == '\\' ? '/' : c);
  return url;
}

std::vector<LinkAddress> Html5LinkSource::AddressesOf(const HtmlLinks& links,
                                                      const LinkAddress& page,
                                                      std::string_view site_host) {
  const WebUrl page_url = PageUrl(page);
  WebUrl base = page_url;
  if (links.HasBase) {
    if (std::optional<WebUrl> resolved = ResolveUrl(page_url, links.BaseHref)) base = *resolved;
  }
  std::vector<LinkAddress> addresses;
  addresses.reserve(links.Urls.size());
  for (const std::string& reference : links.Urls) {
    LinkAddress address;
    if (AddressOf(base, reference, page, site_host, address)) addresses.push_back(address);
  }
  return addresses;
}

std::vector<PageToParse> Html5LinkSource::PagesToParse(const std::vector<LinkAddress>& links,
                                                       const std::string& site_host,
                                                       const std::string& base_dir) {
  std::vector<PageToParse> pages;
  for (const LinkAddress& link : links) {
    if (link.Host != site_host || !IsHtmlName(link.Path.View())) continue;
    const SiteFileName name(base_dir, link.Path.View());
    if (name.MayOpen()) pages.push_back({name.Text(), link});
  }
  return pages;
}

void Html5LinkSource::Load(PageReader& file, const SiteMap& map) {
  loaded_ = true;
  links_.clear();
  next_ = 0;
  const std::string html = ReadWhole(file);
  if (CancelRequested || map.Cursor == nullptr) return;
  if (ahead_ == nullptr) {
    // The workers see copies: the map is the crawl's alone.
    const std::string site_host = map.SiteHost.ToString();
    const std::string base_dir(map.FileBaseDir());
    ahead_ = std::make_unique<PageParseAhead>(
        parse_ahead_workers_,
        [site_host, base_dir](const LinkAddress& page, const HtmlLinks& found) {
          return PagesToParse(AddressesOf(found, page, site_host), site_host, base_dir);
        });
  }
  const LinkAddress page = AddressOfNode(*map.Cursor);
  const std::string file_name = SiteFileName(map.FileBaseDir(), page.Path.View()).Text();
  bool parsed_ahead = false;
  links_ =
      AddressesOf(ahead_->Links(file_name, html, order_, parsed_ahead), page, map.SiteHost.View());
  if (!parsed_ahead) {
    ahead_->Queue(order_,
                  PagesToParse(links_, map.SiteHost.ToString(), std::string(map.FileBaseDir())));
  }
}

bool Html5LinkSource::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) {
  if (!loaded_) Load(file, map);
  if (CancelRequested || next_ >= links_.size()) {
    loaded_ = false;
    links_.clear();
    return false;
  }
  Pump();
  address = links_[next_++];
  return true;
}

}  // namespace veltrane
