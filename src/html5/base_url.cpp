#include "html5/base_url.h"

#include "html5/web_url.h"

namespace veltrane {

std::optional<BaseUrl> ParseBaseUrl(std::string_view text) {
  // Resolved against nothing, only an absolute URL keeps a host.
  const std::optional<WebUrl> url = ResolveUrl(WebUrl{}, text);
  if (!url || url->Scheme.empty()) return std::nullopt;
  const bool this_machine = url->Scheme == "file" && (url->Host.empty() || url->Host == "localhost");
  if (url->Scheme == "file" ? !this_machine : url->Host.empty()) return std::nullopt;
  if (!url->Query.empty() || !url->Fragment.empty()) return std::nullopt;
  BaseUrl base{url->Scheme, this_machine ? std::string() : url->Host, url->Path};
  if (base.PathPrefix.back() != '/') base.PathPrefix.push_back('/');
  return base;
}

}  // namespace veltrane
