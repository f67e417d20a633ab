#include "html5/web_url.h"

#include <array>
#include <vector>

#include "model/ascii.h"

namespace veltrane {
namespace {

constexpr std::array<std::string_view, 6> kSpecialSchemes = {"http", "https", "ftp",
                                                             "ws",   "wss",   "file"};

bool IsSpecial(std::string_view scheme) {
  for (std::string_view special : kSpecialSchemes) {
    if (scheme == special) return true;
  }
  return false;
}

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Leading and trailing C0 controls and blanks dropped; tab, LF and CR removed.
std::string Cleaned(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

// The scheme before the first ":", lower case, or empty when the text has none.
std::string SchemeOf(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return {};
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') return AsciiLowered(text.substr(0, i));
    if (!IsSchemeChar(text[i])) return {};
  }
  return {};
}

bool IsSlash(char c, bool special) { return c == '/' || (special && c == '\\'); }

// Splits "?query#fragment" off the end of `text`.
void SplitQueryAndFragment(std::string& text, std::string& query, std::string& fragment) {
  const std::size_t hash = text.find('#');
  if (hash != std::string::npos) {
    fragment = text.substr(hash);
    text.resize(hash);
  }
  const std::size_t question = text.find('?');
  if (question != std::string::npos) {
    query = text.substr(question);
    text.resize(question);
  }
}

// "." or its encoded form "%2e", in either case.
bool IsSingleDot(std::string_view segment) {
  return segment == "." || (segment.size() == 3 && AsciiLowered(segment) == "%2e");
}

// "..", or with either dot encoded: ".%2e", "%2e.", "%2e%2e", in either case.
bool IsDoubleDot(std::string_view segment) {
  if (segment == "..") return true;
  if (segment.size() != 4 && segment.size() != 6) return false;
  const std::string lowered = AsciiLowered(segment);
  return lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

// Removes "." and ".." segments, encoded or not; ".." at the top stays at the top.
std::string WithoutDotSegments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 1;  // after the leading "/"
  bool ends_in_directory = false;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    const bool single_dot = IsSingleDot(segment);
    const bool double_dot = IsDoubleDot(segment);
    ends_in_directory = single_dot || double_dot;
    if (double_dot) {
      if (!segments.empty()) segments.pop_back();
    } else if (!single_dot) {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view segment : segments) out.append("/").append(segment);
  if (ends_in_directory || out.empty()) out.push_back('/');
  return out;
}

// `path` with "\" turned into "/" for a special scheme.
std::string Slashed(std::string_view path, bool special) {
  std::string out(path);
  if (special) {
    for (char& c : out) {
      if (c == '\\') c = '/';
    }
  }
  return out;
}

// An empty port, or the one the scheme is reached on without one.
bool IsDefaultPort(std::string_view scheme, std::string_view port) {
  if (port.empty()) return true;
  while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
  return (scheme == "http" && port == "80") || (scheme == "https" && port == "443") ||
         (scheme == "ws" && port == "80") || (scheme == "wss" && port == "443") ||
         (scheme == "ftp" && port == "21");
}

// Reads "host[:port]" (user info dropped) and what follows it.
WebUrl WithAuthority(std::string scheme, std::string_view rest, bool special) {
  WebUrl url;
  url.Scheme = std::move(scheme);
  std::size_t end = 0;
  while (end < rest.size() && !IsSlash(rest[end], special) && rest[end] != '?' &&
         rest[end] != '#') {
    ++end;
  }
  std::string_view authority = rest.substr(0, end);
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  const std::size_t colon = authority.rfind(':');
  const std::size_t bracket = authority.rfind(']');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    url.Port = std::string(authority.substr(colon + 1));
    authority = authority.substr(0, colon);
  }
  if (IsDefaultPort(url.Scheme, url.Port)) url.Port.clear();
  url.Host = AsciiLowered(authority);
  std::string path = Slashed(rest.substr(end), special);
  SplitQueryAndFragment(path, url.Query, url.Fragment);
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  url.Path = WithoutDotSegments(path);
  return url;
}

// The directory of `path` (up to and including its last "/").
std::string_view DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view("/") : path.substr(0, slash + 1);
}

// A reference without scheme and authority, resolved against `base`.
WebUrl Relative(const WebUrl& base, std::string_view reference, bool special) {
  WebUrl url;
  url.Scheme = base.Scheme;
  url.Host = base.Host;
  url.Port = base.Port;
  std::string path = Slashed(reference, special);
  SplitQueryAndFragment(path, url.Query, url.Fragment);
  if (path.empty()) {
    url.Path = base.Path;
    if (url.Query.empty() && reference.find('?') == std::string_view::npos) url.Query = base.Query;
    return url;
  }
  if (path[0] != '/') path.insert(0, DirectoryOf(base.Path));
  url.Path = WithoutDotSegments(path);
  return url;
}

}  // namespace

std::string AddressWithoutFragment(const WebUrl& url) {
  std::string address = url.Scheme + "://" + url.Host;
  if (!url.Port.empty()) address.append(":").append(url.Port);
  return address + url.Path + url.Query;
}

std::optional<WebUrl> ResolveUrl(const WebUrl& base, std::string_view reference) {
  const std::string text = Cleaned(reference);
  std::string scheme = SchemeOf(text);
  const bool base_special = IsSpecial(base.Scheme);
  if (scheme.empty()) {
    const std::string_view rest = text;
    if (rest.size() >= 2 && IsSlash(rest[0], base_special) && IsSlash(rest[1], base_special)) {
      return WithAuthority(base.Scheme, rest.substr(2), base_special);
    }
    return Relative(base, rest, base_special);
  }
  const bool special = IsSpecial(scheme);
  std::string_view rest = std::string_view(text).substr(scheme.size() + 1);
  const bool has_slashes =
      rest.size() >= 2 && IsSlash(rest[0], special) && IsSlash(rest[1], special);
  if (has_slashes) return WithAuthority(std::move(scheme), rest.substr(2), special);
  if (!special) return std::nullopt;
  if (scheme == base.Scheme) return Relative(base, rest, special);
  if (scheme == "file") {
    // "file:/x" and "file:x" name a file of this machine: the host is empty.
    std::string path(rest);
    if (path.empty() || !IsSlash(path[0], special)) path.insert(0, "/");
    return WithAuthority(std::move(scheme), path, special);
  }
  // "http:host/x" from a page of another scheme: the slashes may be left out.
  while (!rest.empty() && IsSlash(rest[0], special)) rest.remove_prefix(1);
  return WithAuthority(std::move(scheme), rest, special);
}

}  // namespace veltrane
