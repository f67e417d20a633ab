/*
 * Tells whether a URL belongs to a site, giving its path below the site's top, and builds the URL
 * of a site file in the other direction. The constructor brings host, prefix and base directory
 * into one normal form, which the const lookups then only read and compare. Web URLs are matched
 * by host and by path prefix as text, file: URLs component by component against the base
 * directory.
 */
#include "html5/site_scope.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "model/ascii.h"
#include "model/byte_scan.h"

namespace veltrane {
namespace {

using Components = std::vector<std::string>;

bool IsWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

bool SameScheme(std::string_view a, std::string_view b) {
  return a == b || (IsWebScheme(a) && IsWebScheme(b));
}

std::string Slashed(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// The components of the "/"-separated `path`, "." and empty ones left out, ".." taking
// the one before away.
Components ComponentsOf(std::string_view path) {
  Components components;
  std::size_t start = 0;
  // At the last component `end` is path.size(), so `start` becomes one more and the loop ends.
  // "/a/./b/../c" gives "a", "c".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (component == "..") {
      // A ".." with nothing before it is dropped, so the result never climbs above the root.
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.emplace_back(component);
    }
    start = end + 1;
  }
  return components;
}

std::string WorkingDirectory() {
  // Given a null buffer, getcwd allocates the text with malloc, hence the release by free; on
  // failure it returns null, which becomes an empty string.
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  return cwd == nullptr ? std::string() : std::string(cwd.get());
}

// The absolute directory `base_dir`, and, when it differs, the same with its symbolic
// links resolved.
std::vector<Components> AbsoluteBaseDirs(std::string_view base_dir) {
  std::string dir = Slashed(base_dir);
  if (dir.empty() || dir[0] != '/') dir = WorkingDirectory() + "/" + dir;
  // The directory as given must stay first: UrlOf builds its file: URLs from front().
  std::vector<Components> dirs{ComponentsOf(dir)};
  // realpath gets the text with its ".." still in, since ".." after a symbolic link leads to the
  // parent of the link's target. It returns null when the directory does not exist, and then only
  // the given form is kept.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  if (real != nullptr) {
    Components resolved = ComponentsOf(real.get());
    if (resolved != dirs.front()) dirs.push_back(std::move(resolved));
  }
  return dirs;
}

// "%" is not in the set, so a "%" in a file's name becomes "%25" and decodes back to itself.
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

// A component of a file's name as a URL writes it.
std::string PercentEncoded(std::string_view component) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : component) {
    // Taken as unsigned, a byte above 0x7F gives an index of 0 to 15 after the shift: 0xE9 becomes
    // "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      out.push_back(c);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
  return out;
}

// `path` without the "?" and "#" parts, which go to `url`.
std::string SplitOff(std::string path, WebUrl& url) {
  const std::size_t file_end = BeforeQueryOrFragment(path).size();
  const std::size_t hash = FindByte(path, '#', file_end);
  // Both parts keep their leading mark and are copied before resize cuts them off.
  // "a/b.htm?x=1#top" has file_end 7 and hash 11, giving "?x=1" and "#top".
  url.Fragment = path.substr(hash);
  url.Query = path.substr(file_end, hash - file_end);
  path.resize(file_end);
  return path;
}

}  // namespace

SiteScope::SiteScope(std::string_view scheme, std::string host, std::string path_prefix,
                     std::string_view base_dir)
    : scheme_(AsciiLowered(scheme)),
      host_(std::move(host)),
      lowered_host_(AsciiLowered(host_)),
      path_prefix_(std::move(path_prefix)),
      base_dirs_(AbsoluteBaseDirs(base_dir)) {
  // An IPv6 host is compared in its canonical form, as links' hosts are.
  std::string canonical;
  // ParseAuthority also drops a port, so "Example.org:8080" is compared as "example.org". A host
  // it refuses stays merely lowered.
  if (ParseAuthority(host_, canonical)) lowered_host_ = canonical;
  if (path_prefix_.empty() || path_prefix_[0] != '/') path_prefix_.insert(0, "/");
  // The final "/" keeps "/docs2/x" from matching the prefix "/docs/".
  if (path_prefix_.back() != '/') path_prefix_.push_back('/');
}

std::optional<std::string> SiteScope::PathOnSite(const WebUrl& url) const {
  std::string below;
  if (!PathOnSite(url, below)) return std::nullopt;
  return below;
}

// `below` is left untouched when the result is false.
bool SiteScope::PathOnSite(const WebUrl& url, std::string& below) const {
  if (url.Scheme == "file") {
    std::optional<std::string> path = FilePathOnSite(url);
    if (path) below = std::move(*path);
    return path.has_value();
  }
  if (!PathOnSite(url.Scheme, url.Host, url.Path, below)) return false;
  if (!url.Query.empty()) below += url.Query;
  if (!url.Fragment.empty()) below += url.Fragment;
  return true;
}

bool SiteScope::PathOnSite(std::string_view scheme, std::string_view host, std::string_view path,
                           std::string& below) const {
  // Nothing is lowered here, so `scheme` and `host` must come in lower case.
  if (!SameScheme(scheme, scheme_) || host != lowered_host_) return false;
  if (path.substr(0, path_prefix_.size()) == path_prefix_) {
    below.assign(path.substr(path_prefix_.size()));
  } else if (path.size() + 1 == path_prefix_.size() &&
             std::string_view(path_prefix_).substr(0, path.size()) == path) {
    // "/docs" is one byte shorter than the prefix "/docs/"; likewise an empty path matches the
    // prefix "/".
    below.clear();
  } else {
    return false;
  }
  return true;
}

std::optional<std::string> SiteScope::FilePathOnSite(const WebUrl& url) const {
  if (!url.Host.empty() && url.Host != "localhost") return std::nullopt;
  for (const Components& base : base_dirs_) {
    std::size_t at = 1;  // after the path's leading "/"
    std::size_t matched = 0;
    while (matched < base.size() && at <= url.Path.size()) {
      std::size_t end = url.Path.find('/', at);
      if (end == std::string::npos) end = url.Path.size();
      // The path is split before it is decoded, so a "%2F" inside a component does not act as a
      // separator. With the base "srv", "my site", the path "/srv/my%20site/a.htm" matches both
      // and leaves `at` at 15, the start of "a.htm".
      if (PercentDecoded(std::string_view(url.Path).substr(at, end - at)) != base[matched]) break;
      ++matched;
      at = end + 1;
    }
    if (matched < base.size()) continue;
    // When the path ends with the base directory and has no final "/", `at` is one past its size,
    // where substr would throw.
    const std::string below = at < url.Path.size() ? url.Path.substr(at) : std::string();
    return below + url.Query + url.Fragment;
  }
  return std::nullopt;
}

WebUrl SiteScope::UrlOf(std::string_view scheme, std::string_view path) const {
  WebUrl url;
  url.Scheme = AsciiLowered(scheme);
  const std::string below = SplitOff(Slashed(path), url);
  if (url.Scheme != "file") {
    url.Host = lowered_host_;
    url.Path = path_prefix_ + below;
    return url;
  }
  // Only the base directory is encoded; `below` goes in as the caller wrote it, so escapes in it
  // are not encoded twice. For the root directory the loop adds nothing and the path is "/" and
  // `below`.
  for (const std::string& component : base_dirs_.front()) {
    url.Path += "/" + PercentEncoded(component);
  }
  url.Path += "/" + below;
  return url;
}

}  // namespace veltrane
