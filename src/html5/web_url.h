#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// An absolute URL of a hierarchical scheme, split as a browser splits it.
struct WebUrl {
  std::string Scheme;    // lower case
  std::string Host;      // lower case; user and port dropped
  std::string Path;      // begins with "/", dot segments removed
  std::string Query;     // with its "?", or empty
  std::string Fragment;  // with its "#", or empty
  // The port as written, without its ":"; empty when none or the scheme's own. Last,
  // so that the fields before it are given in order.
  std::string Port;
};

// Resolves `reference` against `base` as a browser resolves an href: leading and
// trailing blanks and control characters are dropped and tabs and line ends inside
// removed; for http, https, ftp, ws, wss and file a "\" counts as "/"; "." and ".."
// segments are removed and never climb above the top directory. Nothing (no value)
// for a reference of a scheme without "//" other than the base's own special scheme
// (mailto:, javascript:, data:, tel:), which names no file or page of a host. The
// steps are the URL Standard's basic URL parser (4.4) for the URLs a site links to.
std::optional<WebUrl> ResolveUrl(const WebUrl& base, std::string_view reference);
// The same into `url`, whose texts' room is used again; false for no value (`url`
// then holds anything).
bool ResolveUrlInto(const WebUrl& base, std::string_view reference, WebUrl& url);

// True when `reference` is a path from the top directory that resolving keeps as it
// is, against any base: a "/" that no "/" or "\\" follows, then only letters, digits
// and "-", "_", ".", "~", "/", "+", "," and "=", with no "/" before a "." (no dot
// segment); no blank, no escape, no query or fragment. Such a path is resolved
// by TakePathFromTop.
bool IsPlainPathFromTop(std::string_view reference);
// `reference`, for which IsPlainPathFromTop holds, resolved against `base` into `url`
// as ResolveUrlInto resolves it (the relative path state keeps it as it is, whatever
// the base's scheme): the base's scheme, host and port, and the reference as the path.
void TakePathFromTop(const WebUrl& base, std::string_view reference, WebUrl& url);

// The host of `authority` ("user@host:port", the part of a URL between "//" and the
// path) as URLs compare it: lower case, and an IPv6 address in brackets written in
// its one canonical form (URL Standard 3.6: hex digits in lower case, no leading
// zeros, the first longest run of zero pieces as "::"), so "[0:0:0:0:0:0:0:1]" is
// "[::1]". False, `host` left as it was, for a "[" without its "]", a bracketed text
// that is no IPv6 address (3.5's IPv6 parser), and a port that is not all digits
// or is above 65535 (4.4's port state); an empty port is none.
bool ParseAuthority(std::string_view authority, std::string& host);

// The whole address of `url` without its fragment: scheme "://" host, ":" and the
// port when it has one, path and query.
std::string AddressWithoutFragment(const WebUrl& url);

}  // namespace veltrane
