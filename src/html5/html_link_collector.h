#pragma once

#include <string_view>

#include "html5/html_links.h"

namespace veltrane {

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
