#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// The link texts of one HTML page as an HTML5 parser builds its document.
struct HtmlLinks {
  // The href of the first <base> that has one; empty when HasBase is false.
  std::string BaseHref;
  bool HasBase = false;
  // The attribute values, entities decoded, in document order: a href, area href,
  // link href, img src and srcset, source src and srcset, script src, iframe and
  // frame src, object data, embed src, video src and poster, audio src, track src,
  // the src of an <input type=image>, the URL of a <meta http-equiv=refresh>, the
  // background of body, table, td and th, and the href of an <a> in SVG, which
  // browsers follow as well; among them the url() and @import targets of each
  // <style> element and style attribute, where they stand. Each srcset candidate
  // is a text of its own.
  std::vector<std::string> Urls;
  // The line of the page on which the element of each of Urls starts (the first
  // is 1), in the same order.
  std::vector<std::uint32_t> Lines;
  // The names a fragment can point at: the id of every element and the name of
  // every <a>, in document order, as they are (duplicates kept).
  std::vector<std::string> Anchors;
  // The places in Urls of the links to stylesheets: the href of a <link> whose rel
  // holds "stylesheet", and @import targets.
  std::vector<std::size_t> Stylesheets;
};

// Parses `html` as a browser does (tags and attributes in any letter case, any
// quoting, character references decoded) and collects its link texts. Text in
// comments and <script>, <style> text but its CSS references, and the inert content
// of <template> yield nothing; so do elements of SVG and MathML, but for the href
// of an SVG <a>, an SVG <style> and style attributes. Bytes that are not valid UTF-8 are kept as
// they are in the texts.
HtmlLinks CollectHtmlLinks(std::string_view html);

}  // namespace veltrane
