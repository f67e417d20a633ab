#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// The link texts of one HTML page, as a browser reads them.
struct HtmlLinks {
  // The href of the first <base> that has one (outside <template>); empty when
  // HasBase is false.
  std::string BaseHref;
  bool HasBase = false;
  // The attribute values, entities decoded, in document order: a href, area href,
  // link href, img src and srcset, source src and srcset, script src, iframe and
  // frame src, object data, embed src, video src and poster, audio src, track src,
  // the src of an <input type=image>, the URL of a <meta http-equiv=refresh>, the
  // background of body, table, td and th, and the href (or xlink:href) of an <a>
  // and an <image> in SVG; among them the url() and @import targets of each
  // <style> element and style attribute, where they stand. Each srcset candidate
  // is a text of its own.
  std::vector<std::string> Urls;
  // The line of the page on which the element of each of Urls starts (the first
  // is 1), in the same order; for a url() of a <style> text, the line it stands on.
  std::vector<std::uint32_t> Lines;
  // The names a fragment can point at: the id of every element and the name of
  // every <a>, in document order, as they are (duplicates kept); none from inside
  // a <template>.
  std::vector<std::string> Anchors;
  // The places in Urls of the links to stylesheets: the href of a <link> whose rel
  // holds "stylesheet", and @import targets.
  std::vector<std::size_t> Stylesheets;
};

// Reads `html` with the HTML standard's tokenizer, as a browser does (tags and
// attributes in any letter case, any quoting, character references decoded) and
// collects its link texts. Text in comments, <script>, <title>, <textarea>, <xmp>,
// <iframe>, <noembed> and <noframes>, and <style> text but its CSS references yield
// nothing; so do elements of SVG and MathML, but for the links of an SVG <a> and
// <image>, an SVG <style> and style attributes. Bytes that are not valid UTF-8 are
// kept as they are in the texts. Time is linear in the page's size and memory
// bounded by its longest tag, whatever it nests; no recursion.
HtmlLinks CollectHtmlLinks(std::string_view html);

}  // namespace veltrane
