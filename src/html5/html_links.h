#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "html5/text_blocks.h"

namespace veltrane {

// A link text found in a page: the reference as the page wrote it (entities
// decoded), the line of the page its element starts on (the first is 1; for a url()
// of a <style> text or a stylesheet, the line it stands on), and whether it links to
// a stylesheet (the href of a <link> whose rel holds "stylesheet", an @import target).
// Its Url is a view into the HtmlLinks that holds it and lasts as long as that.
struct HtmlLink {
  std::string_view Url;
  std::uint32_t Line = 0;
  bool Stylesheet = false;
};

// The link texts of one HTML page, as a browser reads them. The texts of its links
// stand in blocks of its own, a few kilobytes each, not in a string a link; a copy
// copies them.
class HtmlLinks {
 public:
  HtmlLinks() = default;
  HtmlLinks(const HtmlLinks& other);
  HtmlLinks(HtmlLinks&& other) noexcept = default;
  HtmlLinks& operator=(const HtmlLinks& other);
  HtmlLinks& operator=(HtmlLinks&& other) noexcept = default;
  ~HtmlLinks() = default;

  // The href of the first <base> that has one (outside <template>); empty when
  // HasBase is false.
  std::string BaseHref;
  bool HasBase = false;
  // The names a fragment can point at: the id of every element and the name of
  // every <a>, in document order, as they are (duplicates kept); none from inside
  // a <template>.
  std::vector<std::string> Anchors;

  // The links in document order: a href, area href, link href, img src and srcset,
  // source src and srcset, script src, iframe and frame src, object data, embed src,
  // video src and poster, audio src, track src, the src of an <input type=image>, the
  // URL of a <meta http-equiv=refresh>, the background of body, table, td and th, and
  // the href (or xlink:href) of an <a> and an <image> in SVG; among them the url()
  // and @import targets of each <style> element and style attribute, where they
  // stand. Each srcset candidate is a link of its own.
  const std::vector<HtmlLink>& Links() const { return links_; }
  std::size_t Size() const { return links_.size(); }
  bool Empty() const { return links_.empty(); }
  const HtmlLink& operator[](std::size_t i) const { return links_[i]; }

  // Adds a link after the others, its text copied in.
  void Add(std::string_view url, std::uint32_t line, bool stylesheet = false) {
    links_.push_back({texts_.Keep(url), line, stylesheet});
  }
  // Room for `links` links without growing.
  void Reserve(std::size_t links) { links_.reserve(links); }

 private:
  std::vector<HtmlLink> links_;
  TextBlocks texts_;
};

}  // namespace veltrane
