#include "html5/html_links.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace veltrane {
namespace {

// A block holds the texts of a page's links, about a hundred of them; a longer text
// gets a block of its size.
constexpr std::size_t kBlockBytes = 4096;

}  // namespace

HtmlLinks::HtmlLinks(const HtmlLinks& other)
    : BaseHref(other.BaseHref), HasBase(other.HasBase), Anchors(other.Anchors) {
  links_.reserve(other.links_.size());
  for (const HtmlLink& link : other.links_) Add(link.Url, link.Line, link.Stylesheet);
}

HtmlLinks::HtmlLinks(HtmlLinks&& other) noexcept
    : BaseHref(std::move(other.BaseHref)),
      HasBase(other.HasBase),
      Anchors(std::move(other.Anchors)),
      links_(std::move(other.links_)),
      blocks_(std::move(other.blocks_)),
      free_(std::exchange(other.free_, nullptr)),
      room_(std::exchange(other.room_, 0)) {
  other.links_.clear();
  other.blocks_.clear();
}

HtmlLinks& HtmlLinks::operator=(const HtmlLinks& other) {
  if (this != &other) *this = HtmlLinks(other);
  return *this;
}

HtmlLinks& HtmlLinks::operator=(HtmlLinks&& other) noexcept {
  if (this == &other) return *this;
  BaseHref = std::move(other.BaseHref);
  HasBase = other.HasBase;
  Anchors = std::move(other.Anchors);
  links_ = std::move(other.links_);
  blocks_ = std::move(other.blocks_);
  free_ = std::exchange(other.free_, nullptr);
  room_ = std::exchange(other.room_, 0);
  other.links_.clear();
  other.blocks_.clear();
  return *this;
}

void HtmlLinks::Add(std::string_view url, std::uint32_t line, bool stylesheet) {
  links_.push_back({Keep(url), line, stylesheet});
}

std::string_view HtmlLinks::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > room_) {
    const std::size_t size = std::max(kBlockBytes, text.size());
    blocks_.emplace_back(new char[size]);  // left unset: every byte is written before it is read
    free_ = blocks_.back().get();
    room_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  room_ -= text.size();
  return kept;
}

}  // namespace veltrane
