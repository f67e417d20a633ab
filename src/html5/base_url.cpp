#include "html5/base_url.h"

#include "html5/web_url.h"

namespace veltrane {

namespace {

// The authority of the absolute URL `text` ("host:port" after "SCHEME://"), up to
// the path, query or fragment; empty when there is no "//".
std::string_view AuthorityOf(std::string_view text) {
  const std::size_t slashes = text.find("//");
  if (slashes == std::string_view::npos) return {};
  const std::string_view rest = text.substr(slashes + 2);
  return rest.substr(0, rest.find_first_of("/\\?#"));
}

}  // namespace

std::optional<BaseUrl> ParseBaseUrl(std::string_view text) {
  // A host or port that the URL Standard refuses makes no base.
  std::string host;
  if (!ParseAuthority(AuthorityOf(text), host)) return std::nullopt;
  // Resolved against nothing, only an absolute URL keeps a host.
  const std::optional<WebUrl> url = ResolveUrl(WebUrl{}, text);
  if (!url || url->Scheme.empty()) return std::nullopt;
  const bool this_machine =
      url->Scheme == "file" && (url->Host.empty() || url->Host == "localhost");
  if (url->Scheme == "file" ? !this_machine : url->Host.empty()) return std::nullopt;
  if (!url->Query.empty() || !url->Fragment.empty()) return std::nullopt;
  BaseUrl base{url->Scheme, this_machine ? std::string() : url->Host, url->Path};
  if (base.PathPrefix.back() != '/') base.PathPrefix.push_back('/');
  return base;
}

}  // namespace veltrane
