#include "html5/web_url.h"

#include <array>
#include <cstring>
#include <utility>

#include "model/ascii.h"

namespace veltrane {
namespace {

constexpr std::array<std::string_view, 6> kSpecialSchemes = {"http", "https", "ftp",
                                                             "ws",   "wss",   "file"};

// A special scheme (URL Standard 4.1, URL representation).
bool IsSpecial(std::string_view scheme) {
  for (std::string_view special : kSpecialSchemes) {
    if (scheme == special) return true;
  }
  return false;
}

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Leading and trailing C0 controls and blanks dropped; tab, LF and CR removed: a part
// of `text`, or the text written to `out`.
std::string_view Cleaned(std::string_view text, std::string& out) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  bool plain = true;
  for (const char c : text) plain = plain && c != '\t' && c != '\n' && c != '\r';
  if (plain) return text;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

// The scheme before the first ":", lower case, or empty when the text has none (URL
// Standard 4.4, scheme start and scheme states).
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
    fragment.assign(text, hash, std::string::npos);
    text.resize(hash);
  }
  const std::size_t question = text.find('?');
  if (question != std::string::npos) {
    query.assign(text, question, std::string::npos);
    text.resize(question);
  }
}

// "." or its encoded form "%2e", in either case: a single-dot URL path segment (URL
// Standard 4.1).
bool IsSingleDot(std::string_view segment) {
  return segment == "." || EqualsIgnoringAsciiCase(segment, "%2e");
}

// "..", or with either dot encoded: ".%2e", "%2e.", "%2e%2e", in either case: a
// double-dot URL path segment (URL Standard 4.1).
bool IsDoubleDot(std::string_view segment) {
  if (segment == "..") return true;
  if (segment.size() != 4 && segment.size() != 6) return false;
  return EqualsIgnoringAsciiCase(segment, ".%2e") || EqualsIgnoringAsciiCase(segment, "%2e.") ||
         EqualsIgnoringAsciiCase(segment, "%2e%2e");
}

// True when a segment of `path` may be "." or "..", plain or encoded: one starts
// with "." or "%".
bool MayHoldDotSegments(std::string_view path) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (path[i] == '/' && (path[i + 1] == '.' || path[i + 1] == '%')) return true;
  }
  return false;
}

// Removes the "." and ".." segments of `path` (which begins with "/"), encoded or
// not, in place; ".." at the top stays at the top. Each segment kept is moved down
// over those removed before it, so the path is written where it is read.
void RemoveDotSegments(std::string& path) {
  if (!MayHoldDotSegments(path)) {
    if (path.empty()) path = "/";
    return;
  }
  const std::size_t size = path.size();
  std::size_t kept = 0;   // the length of the path kept so far, at the front
  std::size_t start = 1;  // after the leading "/"; never before kept + 1
  bool ends_in_directory = false;
  while (start <= size) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = size;
    const std::string_view segment(path.data() + start, end - start);
    const bool single_dot = IsSingleDot(segment);
    const bool double_dot = IsDoubleDot(segment);
    ends_in_directory = single_dot || double_dot;
    if (double_dot) {
      while (kept > 0 && path[--kept] != '/') {
      }
    } else if (!single_dot) {
      path[kept] = '/';
      std::memmove(&path[kept + 1], path.data() + start, segment.size());
      kept += 1 + segment.size();
    }
    start = end + 1;
  }
  path.resize(kept);
  if (ends_in_directory || kept == 0) path.push_back('/');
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

using Ipv6Pieces = std::array<unsigned, 8>;

// The dotted IPv4 tail of an IPv6 address (URL Standard 3.5, IPv6 parser, step 6.5),
// from `at` to the end, into pieces `piece` and `piece + 1`.
bool ReadIpv4Tail(std::string_view text, std::size_t at, Ipv6Pieces& pieces, std::size_t& piece) {
  if (piece > 6) return false;
  int numbers_seen = 0;
  while (at < text.size()) {
    if (numbers_seen > 0) {
      if (text[at] != '.' || numbers_seen >= 4) return false;
      ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) return false;
    int value = -1;
    while (at < text.size() && IsDigit(text[at])) {
      const int digit = text[at] - '0';
      if (value == 0) return false;  // no leading zero
      value = value < 0 ? digit : value * 10 + digit;
      if (value > 255) return false;
      ++at;
    }
    pieces[piece] = pieces[piece] * 0x100 + static_cast<unsigned>(value);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece;
  }
  return numbers_seen == 4;
}

// The IPv6 parser of URL Standard 3.5, on the text between the brackets.
bool ParseIpv6(std::string_view text, Ipv6Pieces& pieces) {
  pieces.fill(0);
  std::size_t piece = 0;
  long compress = -1;
  std::size_t at = 0;
  if (at < text.size() && text[at] == ':') {
    if (text.size() < 2 || text[1] != ':') return false;
    at += 2;
    compress = static_cast<long>(++piece);
  }
  while (at < text.size()) {
    if (piece == 8) return false;
    if (text[at] == ':') {
      if (compress >= 0) return false;
      ++at;
      compress = static_cast<long>(++piece);
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && at < text.size() && HexDigitValue(text[at]) >= 0) {
      value = value * 0x10 + static_cast<unsigned>(HexDigitValue(text[at]));
      ++at;
      ++length;
    }
    if (at < text.size() && text[at] == '.') {
      if (length == 0) return false;
      if (!ReadIpv4Tail(text, at - length, pieces, piece)) return false;
      break;
    }
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (at >= text.size()) return false;
    } else if (at < text.size()) {
      return false;
    }
    pieces[piece++] = value;
  }
  if (compress >= 0) {
    std::size_t swaps = piece - static_cast<std::size_t>(compress);
    std::size_t last = 7;
    while (last != 0 && swaps > 0) {
      std::swap(pieces[last], pieces[static_cast<std::size_t>(compress) + swaps - 1]);
      --last;
      --swaps;
    }
    return true;
  }
  return piece == 8;
}

// The IPv6 serializer of URL Standard 3.6, in brackets.
std::string SerializedIpv6(const Ipv6Pieces& pieces) {
  // The first longest run of two or more zero pieces is written as "::".
  std::size_t best_start = 8, best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out = "[";
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best_start) {
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    char digits[4];
    int n = 0;
    unsigned value = pieces[i];
    do {
      digits[n++] = kHexDigits[value & 15];
      value >>= 4;
    } while (value != 0);
    while (n > 0) out.push_back(digits[--n]);
    if (i < 7) out.push_back(':');
  }
  out.push_back(']');
  return out;
}

// An empty port, or the one the scheme is reached on without one: its default port
// (URL Standard 4.1).
bool IsDefaultPort(std::string_view scheme, std::string_view port) {
  if (port.empty()) return true;
  while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
  return (scheme == "http" && port == "80") || (scheme == "https" && port == "443") ||
         (scheme == "ws" && port == "80") || (scheme == "wss" && port == "443") ||
         (scheme == "ftp" && port == "21");
}

// Reads "host[:port]" (user info dropped) and what follows it (URL Standard 4.4,
// authority, host and port states).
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
  // An IPv6 address takes its canonical form; a host the URL Standard refuses is
  // kept as written, in lower case.
  if (!ParseAuthority(authority, url.Host)) url.Host = AsciiLowered(authority);
  std::string path = Slashed(rest.substr(end), special);
  SplitQueryAndFragment(path, url.Query, url.Fragment);
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  RemoveDotSegments(path);
  url.Path = std::move(path);
  return url;
}

// The directory of `path` (up to and including its last "/").
std::string_view DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view("/") : path.substr(0, slash + 1);
}

// A reference without scheme and authority, resolved against `base`, into `url`
// (whose texts' room is used again).
void Relative(const WebUrl& base, std::string_view reference, bool special, WebUrl& url) {
  url.Scheme = base.Scheme;
  url.Host = base.Host;
  url.Port = base.Port;
  url.Query.clear();
  url.Fragment.clear();
  std::string& path = url.Path;
  const bool from_top = !reference.empty() && IsSlash(reference[0], special);
  const std::string_view directory = from_top ? std::string_view() : DirectoryOf(base.Path);
  path.assign(directory);
  path.append(reference);
  if (special) {
    for (std::size_t i = directory.size(); i < path.size(); ++i) {
      if (path[i] == '\\') path[i] = '/';
    }
  }
  SplitQueryAndFragment(path, url.Query, url.Fragment);
  if (path.size() == directory.size()) {
    path = base.Path;
    if (url.Query.empty() && reference.find('?') == std::string_view::npos) url.Query = base.Query;
    return;
  }
  if (MayHoldDotSegments(path)) RemoveDotSegments(path);
}

}  // namespace

bool IsPlainPathFromTop(std::string_view reference) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 'a'; c <= 'z'; ++c) plain[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) plain[c] = true;
    for (int c = '0'; c <= '9'; ++c) plain[c] = true;
    for (const char c : std::string_view("-_.~/+,=")) plain[static_cast<unsigned char>(c)] = true;
    return plain;
  }();
  if (reference.size() < 2 || reference[0] != '/' || reference[1] == '/') return false;
  bool plain = true;
  for (const char c : reference) plain &= kPlain[static_cast<unsigned char>(c)];
  if (!plain) return false;
  for (std::size_t dot = reference.find('.', 1); dot != std::string_view::npos;
       dot = reference.find('.', dot + 1)) {
    if (reference[dot - 1] == '/') return false;
  }
  return true;
}

void TakePathFromTop(const WebUrl& base, std::string_view reference, WebUrl& url) {
  url.Scheme = base.Scheme;
  url.Host = base.Host;
  url.Port = base.Port;
  url.Path.assign(reference);
  url.Query.clear();
  url.Fragment.clear();
}

bool ParseAuthority(std::string_view authority, std::string& host) {
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view name = authority;
  std::string_view port;
  const std::size_t bracket = authority.find(']');
  if (!authority.empty() && authority.front() == '[') {
    if (bracket == std::string_view::npos) return false;
    name = authority.substr(0, bracket + 1);
    const std::string_view after = authority.substr(bracket + 1);
    if (!after.empty() && after.front() != ':') return false;
    if (!after.empty()) port = after.substr(1);
  } else {
    if (bracket != std::string_view::npos) return false;
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      name = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    if (name.find('[') != std::string_view::npos) return false;
  }
  unsigned long value = 0;
  for (const char c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    if (value > 65535) return false;
  }
  if (!name.empty() && name.front() == '[') {
    Ipv6Pieces pieces;
    if (!ParseIpv6(name.substr(1, name.size() - 2), pieces)) return false;
    host = SerializedIpv6(pieces);
    return true;
  }
  host = AsciiLowered(name);
  return true;
}

std::string AddressWithoutFragment(const WebUrl& url) {
  std::string address = url.Scheme + "://" + url.Host;
  if (!url.Port.empty()) address.append(":").append(url.Port);
  return address + url.Path + url.Query;
}

std::optional<WebUrl> ResolveUrl(const WebUrl& base, std::string_view reference) {
  WebUrl url;
  if (!ResolveUrlInto(base, reference, url)) return std::nullopt;
  return url;
}

bool ResolveUrlInto(const WebUrl& base, std::string_view reference, WebUrl& url) {
  if (IsPlainPathFromTop(reference)) {
    TakePathFromTop(base, reference, url);
    return true;
  }
  std::string cleaned;
  const std::string_view text = Cleaned(reference, cleaned);
  std::string scheme = SchemeOf(text);
  const bool base_special = IsSpecial(base.Scheme);
  if (scheme.empty()) {
    const std::string_view rest = text;
    if (rest.size() >= 2 && IsSlash(rest[0], base_special) && IsSlash(rest[1], base_special)) {
      url = WithAuthority(base.Scheme, rest.substr(2), base_special);
      return true;
    }
    Relative(base, rest, base_special, url);
    return true;
  }
  const bool special = IsSpecial(scheme);
  std::string_view rest = text.substr(scheme.size() + 1);
  const bool has_slashes =
      rest.size() >= 2 && IsSlash(rest[0], special) && IsSlash(rest[1], special);
  if (has_slashes) {
    url = WithAuthority(std::move(scheme), rest.substr(2), special);
    return true;
  }
  if (!special) return false;
  if (scheme == base.Scheme) {
    Relative(base, rest, special, url);
    return true;
  }
  if (scheme == "file") {
    // "file:/x" and "file:x" name a file of this machine: the host is empty.
    std::string path(rest);
    if (path.empty() || !IsSlash(path[0], special)) path.insert(0, "/");
    url = WithAuthority(std::move(scheme), path, special);
    return true;
  }
  // "http:host/x" from a page of another scheme: the slashes may be left out.
  while (!rest.empty() && IsSlash(rest[0], special)) rest.remove_prefix(1);
  url = WithAuthority(std::move(scheme), rest, special);
  return true;
}

}  // namespace veltrane
