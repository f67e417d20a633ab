#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html5/web_url.h"

namespace veltrane {

// Which URLs belong to a site, as the HTML5 link source reads them, and where they
// are: a URL is on the site when its scheme is the site's (letter case ignored,
// http and https taken as one), its host is the site's (letter case ignored) and its
// path lies below the directory the site is published under; or when it is a file:
// URL (host empty or "localhost") of a file below the directory that holds the site.
// Every other URL, file: and other schemes alike, is offsite.
class SiteScope {
 public:
  // `path_prefix` is the directory the site is published under ("/" for the host's
  // top; a final "/" is added when it has none); `base_dir` the directory that holds
  // the site's files, "\" or "/" between directories, relative to the working
  // directory unless it begins with "/".
  SiteScope(std::string_view scheme, std::string host, std::string path_prefix,
            std::string_view base_dir);

  // The site's host as given.
  const std::string& Host() const { return host_; }

  // The path of `url` below the site's top directory, "/" between directories, its
  // query and fragment kept; nothing when `url` is not on the site. A path that is the
  // published directory without its final "/" is the top ("").
  std::optional<std::string> PathOnSite(const WebUrl& url) const;
  // The same into `below`; false when `url` is not on the site.
  bool PathOnSite(const WebUrl& url, std::string& below) const;
  // The same for the URL of scheme `scheme` (not file), host `host` and path `path`,
  // without a query or a fragment.
  bool PathOnSite(std::string_view scheme, std::string_view host, std::string_view path,
                  std::string& below) const;

  // The URL of the site's file `path` ("\" or "/" between directories, a query or
  // fragment split off), reached with `scheme`: below the published directory on the
  // site's host, or, for file:, the file's own file: URL below the base directory.
  WebUrl UrlOf(std::string_view scheme, std::string_view path) const;

 private:
  std::optional<std::string> FilePathOnSite(const WebUrl& url) const;

  std::string scheme_;  // lower case
  std::string host_;
  std::string lowered_host_;
  std::string path_prefix_;
  // The base directory's components, absolute: as given (made absolute and without
  // "." and ".."), and, when it differs, with its symbolic links resolved.
  std::vector<std::vector<std::string>> base_dirs_;
};

}  // namespace veltrane
