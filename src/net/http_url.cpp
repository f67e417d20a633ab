/*
 * Takes URLs and a few HTTP values apart as text, without touching the network. The host functions
 * rest on AuthorityOf, which needs a "://" after the scheme. ResolveLocation makes an absolute URL
 * of a redirect's target: ResolvedLocation joins it to the base, WithoutDotSegments tidies the
 * path, and PercentEncodedAfterHost encodes the result last. RetryAfterSeconds and ParseStatusList
 * give nullopt for text they cannot read.
 */
#include "net/http_url.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "model/ascii.h"

namespace veltrane {
namespace {

// Where the authority of `url` begins (after "scheme://"); npos when it has none.
std::size_t AuthorityStart(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string_view::npos;
  if (url.substr(colon, 3) != "://") return std::string_view::npos;
  return colon + 3;
}

std::string_view AuthorityOf(std::string_view url) {
  const std::size_t start = AuthorityStart(url);
  if (start == std::string_view::npos) return {};
  const std::size_t end = url.find_first_of("/?#", start);
  return url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// RFC 3986 section 5.2.4.
std::string WithoutDotSegments(std::string_view path) {
  // Moves the path to `out` one segment at a time. For "/a/b/../c", `out` grows to "/a/b", the
  // "/../" takes "/b" off again, and "/c" is added, giving "/a/c".
  std::string out;
  while (!path.empty()) {
    if (path.substr(0, 3) == "../") {
      path.remove_prefix(3);
    } else if (path.substr(0, 2) == "./") {
      path.remove_prefix(2);
    } else if (path.substr(0, 3) == "/./") {
      // Only two of the three characters go, as the second slash begins the next segment.
      path.remove_prefix(2);
    } else if (path == "/.") {
      path = "/";
    } else if (path.substr(0, 4) == "/../" || path == "/..") {
      // A closing "/.." leaves "/", so "/a/.." becomes "/" and not an empty path.
      path = path.size() == 3 ? std::string_view("/") : path.substr(3);
      const std::size_t slash = out.rfind('/');
      // At the root there is nothing left to take off, so "/../x" becomes "/x".
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (path == "." || path == "..") {
      path = {};
    } else {
      // The search begins at 1 because a leading slash belongs to the segment. At least one
      // character is taken, so the loop comes to an end.
      const std::size_t next = path.find('/', 1);
      const std::size_t n = next == std::string_view::npos ? path.size() : next;
      out.append(path.substr(0, n));
      path.remove_prefix(n);
    }
  }
  return out;
}

std::string_view WithoutFragment(std::string_view text) { return text.substr(0, text.find('#')); }

bool IsDigits(std::string_view text) {
  // Empty text is refused, which also keeps it from std::stoi, where it would throw.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), in seconds since 1970.
std::optional<std::int64_t> HttpDate(std::string_view text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The length is tested first, so that the fixed offsets here and below lie within the text.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  std::tm tm{};
  const std::string_view day = text.substr(5, 2);
  const std::string_view month = text.substr(8, 3);
  const std::string_view year = text.substr(12, 4);
  const std::string_view hour = text.substr(17, 2);
  const std::string_view minute = text.substr(20, 2);
  const std::string_view second = text.substr(23, 2);
  if (!IsDigits(day) || !IsDigits(year) || !IsDigits(hour) || !IsDigits(minute) ||
      !IsDigits(second)) {
    return std::nullopt;
  }
  tm.tm_mon = -1;
  for (int m = 0; m < 12; ++m) {
    if (month == kMonths[m]) tm.tm_mon = m;
  }
  if (tm.tm_mon < 0) return std::nullopt;
  tm.tm_mday = std::stoi(std::string(day));
  // tm_year counts from 1900: 1994 is stored as 94.
  tm.tm_year = std::stoi(std::string(year)) - 1900;
  tm.tm_hour = std::stoi(std::string(hour));
  tm.tm_min = std::stoi(std::string(minute));
  tm.tm_sec = std::stoi(std::string(second));
  // timegm reads the fields as UTC whatever the local time zone; the date in the example above
  // gives 784111777.
  return static_cast<std::int64_t>(timegm(&tm));
}

std::optional<std::string> ResolvedLocation(std::string_view base, std::string_view location);

}  // namespace

// A "%" is left alone, so what is already encoded is not encoded twice. "/a b" becomes "/a%20b",
// and each byte of a UTF-8 character gets its own "%XX". A URL with neither path nor query comes
// back unchanged.
std::string PercentEncodedAfterHost(std::string url) {
  const std::size_t start = AuthorityStart(url);
  const std::size_t from = url.find_first_of("/?", start == std::string::npos ? 0 : start);
  if (from == std::string::npos) return url;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = url.substr(0, from);
  for (std::size_t i = from; i < url.size(); ++i) {
    const auto byte = static_cast<unsigned char>(url[i]);
    // strchr would also match a zero byte, at the end of its list, but the first test has already
    // caught it.
    if (byte <= 0x20 || byte >= 0x7F || std::strchr("\"<>`{}", byte) != nullptr) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += url[i];
    }
  }
  return out;
}

std::string_view TrimmedValue(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Line ends are taken off only at the back, where a raw header line carries its CR and LF.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Takes whatever stands before the first colon, so "localhost:80" gives "localhost"; callers
// compare the result with the schemes they know.
std::string UrlScheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  return AsciiLowered(url.substr(0, colon));
}

std::string UrlHost(std::string_view url) {
  std::string_view authority = AuthorityOf(url);
  // The last "@" ends the user part: "me@h:80" leaves "h:80".
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    // An IPv6 address has colons of its own, so it is read up to its bracket before a port is
    // looked for: "[::1]:80" gives "::1".
    const std::size_t close = authority.find(']');
    return AsciiLowered(authority.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  return AsciiLowered(authority.substr(0, authority.find(':')));
}

bool HasNameUnderInvalid(std::string_view url) {
  std::string host = UrlHost(url);
  while (!host.empty() && host.back() == '.') host.pop_back();
  // ".invalid" has 8 characters: "a.invalid" matches, "notinvalid" does not. Closing dots are gone
  // by now, so "a.invalid." matches too.
  return host == "invalid" ||
         (host.size() > 8 && host.compare(host.size() - 8, 8, ".invalid") == 0);
}

bool IsWebAddress(std::string_view url) {
  const std::string scheme = UrlScheme(url);
  return (scheme == "http" || scheme == "https") && !UrlHost(url).empty();
}

// Encoding waits until the parts are joined and changes none of the delimiters "/", "?" and "#".
// There is no result for an empty location, or for a relative one whose base has no authority.
std::optional<std::string> ResolveLocation(std::string_view base, std::string_view location) {
  std::optional<std::string> resolved = ResolvedLocation(base, location);
  if (resolved) *resolved = PercentEncodedAfterHost(std::move(*resolved));
  return resolved;
}

namespace {

// RFC 3986 section 5.2, the bytes as they are.
std::optional<std::string> ResolvedLocation(std::string_view base, std::string_view location) {
  // The fragment goes first, so "#top" alone counts as empty.
  location = WithoutFragment(TrimmedValue(location));
  if (location.empty()) return std::nullopt;
  const std::size_t colon = location.find(':');
  const std::size_t first_delimiter = location.find_first_of("/?#");
  // A colon ends a scheme only when it comes before the first delimiter: "a:b" is absolute, "/a:b"
  // and "?t=1:2" are not. Without a delimiter, npos is larger than the colon's position.
  if (colon != std::string_view::npos && colon > 0 && colon < first_delimiter) {
    // An absolute reference.
    const std::size_t start = AuthorityStart(location);
    // An address such as "mailto:x" has no path to tidy and is returned as it is; IsWebAddress
    // tells it from a web address.
    if (start == std::string_view::npos) return std::string(location);
    const std::size_t path = location.find_first_of("/?", start);
    if (path == std::string_view::npos) return std::string(location) + "/";
    std::string out(location.substr(0, path));
    const std::size_t query = location.find('?', path);
    const std::string_view path_part =
        location.substr(path, query == std::string_view::npos ? query : query - path);
    out += path_part.empty() ? std::string("/") : WithoutDotSegments(path_part);
    if (query != std::string_view::npos) out.append(location.substr(query));
    return out;
  }
  const std::string scheme = UrlScheme(base);
  const std::size_t start = AuthorityStart(base);
  if (start == std::string_view::npos) return std::nullopt;
  // Only the base's scheme is borrowed. With it in front the location is absolute, so the
  // recursion ends at the next level.
  if (location.substr(0, 2) == "//")
    return ResolvedLocation(base, scheme + ":" + std::string(location));
  const std::size_t base_path = base.find_first_of("/?#", start);
  const std::string origin(base.substr(0, base_path));
  std::string_view base_rest = base_path == std::string_view::npos
                                   ? std::string_view("/")
                                   : WithoutFragment(base.substr(base_path));
  const std::size_t base_query = base_rest.find('?');
  const std::string_view base_dir_path = base_rest.substr(0, base_query);
  if (location.front() == '?') return origin + std::string(base_dir_path) + std::string(location);
  const std::size_t query = location.find('?');
  std::string path(location.substr(0, query));
  if (path.front() != '/') {
    // The last segment of the base path gives way to the location: "c" on "/a/b" becomes "/a/c",
    // and "../c" becomes "/a/../c", later "/c".
    const std::size_t slash = base_dir_path.rfind('/');
    path = std::string(base_dir_path.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) +
           path;
    if (path.empty() || path.front() != '/') path.insert(0, "/");
  }
  // The query is added only afterwards, so that dots and slashes in it stay as they are.
  std::string out = origin + WithoutDotSegments(path);
  if (query != std::string_view::npos) out.append(location.substr(query));
  return out;
}

}  // namespace

std::optional<double> RetryAfterSeconds(std::string_view text, std::int64_t now) {
  text = TrimmedValue(text);
  if (IsDigits(text)) {
    // Ten digits or more become 1e9 whatever their value, so std::stol never meets a number too
    // large for it.
    if (text.size() > 9) return 1e9;
    return static_cast<double>(std::stol(std::string(text)));
  }
  const std::optional<std::int64_t> date = HttpDate(text);
  if (!date) return std::nullopt;
  // A date already past means no wait, not a negative one.
  return *date > now ? static_cast<double>(*date - now) : 0.0;
}

// "200-299, 404" gives the pairs (200, 299) and (404, 404), both ends included, in the order
// written. One bad item refuses the whole list, and so does an empty one, such as a closing comma
// leaves.
std::optional<std::vector<std::pair<int, int>>> ParseStatusList(std::string_view text) {
  std::vector<std::pair<int, int>> ranges;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = TrimmedValue(text.substr(0, comma));
    const std::size_t dash = item.find('-');
    const std::string_view low = TrimmedValue(item.substr(0, dash));
    const std::string_view high =
        dash == std::string_view::npos ? low : TrimmedValue(item.substr(dash + 1));
    if (low.size() != 3 || high.size() != 3 || !IsDigits(low) || !IsDigits(high))
      return std::nullopt;
    const int from = std::stoi(std::string(low));
    const int to = std::stoi(std::string(high));
    // Three digits still allow "099", which is refused here, as is a range that runs backwards.
    if (from < 100 || to < from) return std::nullopt;
    ranges.emplace_back(from, to);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ranges;
}

}  // namespace veltrane
