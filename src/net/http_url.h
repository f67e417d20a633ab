#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrane {

// `text` without the blanks, tabs and line ends around it, as a header's value is read.
std::string_view TrimmedValue(std::string_view text);

// The scheme of an absolute URL in lower case ("http"); empty when it has none.
std::string UrlScheme(std::string_view url);

// The host name of an absolute URL in lower case, without user info, port or the
// brackets of an IPv6 address; empty when it has none.
std::string UrlHost(std::string_view url);

// Whether `url`'s host is `invalid` or a name under it, which never resolves
// (RFC 6761 section 6.4).
bool HasNameUnderInvalid(std::string_view url);

// Whether `url` is an http or https URL with a host: the only ones asked.
bool IsWebAddress(std::string_view url);

// `url` with each byte that a URL may not hold past its host percent-encoded (the
// C0 controls, space, `"`, `<`, `>`, `` ` ``, `{`, `}` and the bytes above 0x7E, as
// the URL standard's path percent-encode set has them), as a browser sends a link or
// a Location such as "/a b": libcurl refuses such an address whole.
std::string PercentEncodedAfterHost(std::string url);

// The target of a Location header sent for `base` (RFC 9110 section 10.2.2: a URI
// reference, resolved against the address asked as RFC 3986 section 5.2 does, dot
// segments removed); its fragment dropped, and each byte past the host that a URL
// may not hold (a space, a control, a byte above 0x7E) percent-encoded. Nothing for
// an empty one.
std::optional<std::string> ResolveLocation(std::string_view base, std::string_view location);

// The seconds a Retry-After header asks to wait (RFC 9110 section 10.2.3): a number of
// seconds, or an HTTP date taken against `now` (seconds since 1970); a date past is 0.
// Nothing for a text that is neither.
std::optional<double> RetryAfterSeconds(std::string_view text, std::int64_t now);

// A list of status codes and ranges such as "200-299,304"; nothing for a list that
// names no code, or holds anything but codes of three digits, "-" and ",".
std::optional<std::vector<std::pair<int, int>>> ParseStatusList(std::string_view text);

}  // namespace veltrane
