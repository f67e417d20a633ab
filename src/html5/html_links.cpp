/*
 * Copies links by re-adding each text, so no Url views the source's blocks.
 */
#include "html5/html_links.h"

namespace veltrane {

HtmlLinks::HtmlLinks(const HtmlLinks& other)
    : BaseHref(other.BaseHref), HasBase(other.HasBase), Anchors(other.Anchors) {
  links_.reserve(other.links_.size());
  for (const HtmlLink& link : other.links_) Add(link.Url, link.Line, link.Stylesheet);
}

HtmlLinks& HtmlLinks::operator=(const HtmlLinks& other) {
  // The copy is finished before the noexcept move, so a throw leaves this object unchanged.
  if (this != &other) *this = HtmlLinks(other);
  return *this;
}

}  // namespace veltrane
