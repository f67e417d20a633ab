#include "gumbo_link_collector.h"

#include <gumbo.h>

#include <algorithm>
#include <vector>

#include "html5/css_tokenizer.h"
#include "html5/meta_refresh.h"
#include "html5/srcset_urls.h"

namespace veltrane {
namespace {

// Bytes that are not valid UTF-8 would reach the parser's texts as U+FFFD and be
// lost, and so would the characters the parser replaces although a browser keeps
// them (controls, noncharacters). Each such byte b is handed over as the private-use
// character U+F700 + b instead, and turned back into b in the texts taken from the
// parser. Characters of that range written in the page are handed over byte by byte
// the same way, so that they come back as they were written.
constexpr unsigned kKeptByteBase = 0xF700;

// The length of the valid UTF-8 sequence at `at` and its character, or 0.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, unsigned& code) {
  const auto c = static_cast<unsigned char>(text[at]);
  std::size_t extra = 0;
  unsigned min = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, code = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, code = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, code = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + extra >= text.size()) return 0;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return extra + 1;
}

// The characters the parser turns into U+FFFD wherever they stand.
bool ReplacedByParser(unsigned code) {
  return (code >= 0x01 && code <= 0x08) || code == 0x0B || (code >= 0x0E && code <= 0x1F) ||
         (code >= 0x7F && code <= 0x9F) || (code >= 0xFDD0 && code <= 0xFDEF) ||
         (code & 0xFFFF) >= 0xFFFE;
}

// True when the UTF-8 text starts with a kept byte, U+F700 to U+F7FF.
bool IsKeptByte(std::string_view utf8) {
  return utf8.size() >= 3 && static_cast<unsigned char>(utf8[0]) == 0xEF &&
         (static_cast<unsigned char>(utf8[1]) & 0xFC) == 0x9C;
}

void AppendKeptByte(std::string& out, unsigned char byte) {
  const unsigned code = kKeptByteBase + byte;
  out.push_back(static_cast<char>(0xE0 | (code >> 12)));
  out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

// `html` with every byte that would be lost made a kept byte; the text itself when
// no byte would be.
std::string ParserText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (std::size_t at = 0; at < html.size();) {
    const auto c = static_cast<unsigned char>(html[at]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++at;
      continue;
    }
    unsigned code = 0;
    const std::size_t length = Utf8Sequence(html, at, code);
    if (length == 0 || ReplacedByParser(code) || IsKeptByte(html.substr(at, length))) {
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < bytes; ++i)
        AppendKeptByte(out, static_cast<unsigned char>(html[at + i]));
      at += bytes;
      continue;
    }
    out.append(html.substr(at, length));
    at += length;
  }
  return out;
}

// A text from the parser with its kept bytes turned back.
std::string FromParser(const char* text) {
  std::string out;
  for (std::string_view rest(text); !rest.empty();) {
    if (IsKeptByte(rest)) {
      const unsigned code = ((rest[0] & 0x0F) << 12) | ((rest[1] & 0x3F) << 6) | (rest[2] & 0x3F);
      out.push_back(static_cast<char>(code - kKeptByteBase));
      rest.remove_prefix(3);
      continue;
    }
    out.push_back(rest[0]);
    rest.remove_prefix(1);
  }
  return out;
}

// True when `text` is `lower_word` in any letter case.
bool IsWord(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] | 0x20) : text[i];
    if (c != lower_word[i]) return false;
  }
  return true;
}

// The value of the first attribute of that name and namespace (none: as the page
// wrote it; xlink: an xlink:href of SVG, which the parser names href).
const char* AttributeIn(const GumboElement& element, const char* name,
                        GumboAttributeNamespaceEnum space) {
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (attribute->attr_namespace == space && IsWord(attribute->name, name))
      return attribute->value;
  }
  return nullptr;
}

const char* AttributeValue(const GumboElement& element, const char* name) {
  return AttributeIn(element, name, GUMBO_ATTR_NAMESPACE_NONE);
}

void TakeUrl(HtmlLinks& links, const GumboElement& element, const char* name) {
  if (const char* value = AttributeValue(element, name)) {
    links.Add(FromParser(value), element.start_pos.line);
  }
}

// A browser fetches nothing for an empty src, or an empty href of a <link>; a link
// to "" (the page itself) can still be followed.
void TakeSource(HtmlLinks& links, const GumboElement& element, const char* name) {
  const char* value = AttributeValue(element, name);
  if (value != nullptr && *value != '\0') links.Add(FromParser(value), element.start_pos.line);
}

// True when the element has the attribute `name` and its value is `lower_word` in
// any letter case.
bool AttributeIs(const GumboElement& element, const char* name, std::string_view lower_word) {
  const char* value = AttributeValue(element, name);
  return value != nullptr && IsWord(value, lower_word);
}

// True when the blank-separated list `rel` holds "stylesheet" in any letter case.
bool NamesStylesheet(const char* rel) {
  if (rel == nullptr) return false;
  std::string_view rest(rel);
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(" \t\n\f\r");
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \t\n\f\r"), rest.size());
    if (IsWord(rest.substr(0, end), "stylesheet")) return true;
    rest.remove_prefix(end);
  }
  return false;
}

void TakeLinkHref(HtmlLinks& links, const GumboElement& element) {
  const char* value = AttributeValue(element, "href");
  if (value == nullptr || *value == '\0') return;
  links.Add(FromParser(value), element.start_pos.line,
            NamesStylesheet(AttributeValue(element, "rel")));
}

// The CSS of a style attribute, each reference on the line of its element.
void TakeCss(HtmlLinks& links, std::string_view css, unsigned line) {
  for (const CssReference& reference : CssReferences(css)) {
    links.Add(reference.Url, line, reference.Import);
  }
}

// The CSS of a <style> element, as the parser keeps its text, each reference on the
// line it stands on: the line of the text node it is in, and one more for each line
// end before it there.
void TakeStyleText(HtmlLinks& links, const GumboElement& element) {
  struct Piece {
    std::size_t Offset;
    unsigned Line;
  };
  std::string text;
  std::vector<Piece> pieces;
  for (unsigned i = 0; i < element.children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
        child->type == GUMBO_NODE_CDATA) {
      pieces.push_back({text.size(), child->v.text.start_pos.line});
      text += FromParser(child->v.text.text);
    }
  }
  for (const CssReference& reference : CssReferences(text)) {
    std::size_t piece = pieces.size() - 1;
    while (pieces[piece].Offset > reference.Offset) --piece;
    const std::size_t from = pieces[piece].Offset;
    const auto ends =
        std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                   text.begin() + static_cast<std::ptrdiff_t>(reference.Offset), '\n');
    links.Add(reference.Url, pieces[piece].Line + static_cast<unsigned>(ends), reference.Import);
  }
}

void TakeStyleAttribute(HtmlLinks& links, const GumboElement& element) {
  if (const char* style = AttributeValue(element, "style")) {
    TakeCss(links, FromParser(style), element.start_pos.line);
  }
}

void TakeRefresh(HtmlLinks& links, const GumboElement& element) {
  if (!AttributeIs(element, "http-equiv", "refresh")) return;
  const char* content = AttributeValue(element, "content");
  if (content == nullptr) return;
  const std::string url = RefreshTarget(FromParser(content));
  if (!url.empty()) links.Add(url, element.start_pos.line);
}

void TakeSrcset(HtmlLinks& links, const GumboElement& element) {
  const char* value = AttributeValue(element, "srcset");
  if (value == nullptr) return;
  for (const std::string& url : SrcsetUrls(FromParser(value))) {
    links.Add(url, element.start_pos.line);
  }
}

// An element the tree builder made itself, as a copy of a formatting element that
// was left open (an unclosed <a> is repeated in the next paragraph): its link is the
// one of the element written in the page, and is not taken twice.
bool IsParserCopy(const GumboNode& node) {
  return (node.parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                              GUMBO_INSERTION_ADOPTION_AGENCY_CLONED)) != 0;
}

// The links of an element of HTML.
void TakeHtmlElement(HtmlLinks& links, const GumboElement& element, bool in_template) {
  switch (element.tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_AREA:
      TakeUrl(links, element, "href");
      return;
    case GUMBO_TAG_LINK:
      TakeLinkHref(links, element);
      return;
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_SOURCE:
      TakeSource(links, element, "src");
      TakeSrcset(links, element);
      return;
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_TRACK:
      TakeSource(links, element, "src");
      return;
    case GUMBO_TAG_VIDEO:
      TakeSource(links, element, "src");
      TakeSource(links, element, "poster");
      return;
    case GUMBO_TAG_OBJECT:
      TakeSource(links, element, "data");
      return;
    case GUMBO_TAG_INPUT:
      if (AttributeIs(element, "type", "image")) TakeSource(links, element, "src");
      return;
    case GUMBO_TAG_META:
      TakeRefresh(links, element);
      return;
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
      TakeSource(links, element, "background");
      return;
    case GUMBO_TAG_BASE:
      if (!links.HasBase && !in_template) {
        if (const char* href = AttributeValue(element, "href")) {
          links.BaseHref = FromParser(href);
          links.HasBase = true;
        }
      }
      return;
    default:
      return;
  }
}

// The href of an SVG <a> or <image>, or its xlink:href where it has no href; an empty
// one of an <image> fetches nothing.
void TakeSvgHref(HtmlLinks& links, const GumboElement& element, bool source) {
  const char* value = AttributeValue(element, "href");
  if (value == nullptr) value = AttributeIn(element, "href", GUMBO_ATTR_NAMESPACE_XLINK);
  if (value == nullptr || (source && *value == '\0')) return;
  links.Add(FromParser(value), element.start_pos.line);
}

void TakeElement(HtmlLinks& links, const GumboElement& element, bool in_template) {
  if (element.tag_namespace == GUMBO_NAMESPACE_HTML) TakeHtmlElement(links, element, in_template);
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && element.tag == GUMBO_TAG_A) {
    TakeSvgHref(links, element, false);
  }
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && element.tag == GUMBO_TAG_IMAGE) {
    TakeSvgHref(links, element, true);
  }
  // The style attribute comes before a <style> element's text in the page.
  TakeStyleAttribute(links, element);
  const bool style =
      element.tag_namespace == GUMBO_NAMESPACE_HTML || element.tag_namespace == GUMBO_NAMESPACE_SVG;
  if (style && element.tag == GUMBO_TAG_STYLE) TakeStyleText(links, element);
}

// The names a fragment finds the element by: its id, and the name of an <a>.
void TakeAnchors(HtmlLinks& links, const GumboElement& element) {
  if (const char* id = AttributeValue(element, "id")) links.Anchors.push_back(FromParser(id));
  if (element.tag_namespace == GUMBO_NAMESPACE_HTML && element.tag == GUMBO_TAG_A) {
    if (const char* name = AttributeValue(element, "name")) {
      links.Anchors.push_back(FromParser(name));
    }
  }
}

// Visits the element nodes in document order without recursion. The content of a
// <template> is no part of the document: its links are taken, but its ids and
// <base> are not.
void CollectFrom(const GumboNode* root, HtmlLinks& links) {
  struct Pending {
    const GumboNode* Node;
    bool InTemplate;
  };
  std::vector<Pending> pending{{root, false}};
  while (!pending.empty()) {
    const auto [node, in_template] = pending.back();
    pending.pop_back();
    const bool element = node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
    if (!element && node->type != GUMBO_NODE_DOCUMENT) continue;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    if (element && !IsParserCopy(*node)) {
      TakeElement(links, node->v.element, in_template);
      if (!in_template) TakeAnchors(links, node->v.element);
    }
    const bool inside = in_template || node->type == GUMBO_NODE_TEMPLATE;
    for (unsigned i = children.length; i > 0; --i) {
      pending.push_back({static_cast<const GumboNode*>(children.data[i - 1]), inside});
    }
  }
}

// The parser records no parse errors: nothing reads them, and it copies the names
// of all open elements into each, so a page that breaks the rules on every tag, deep
// down, cost time and memory growing with the square of its tags.
GumboOptions ParserOptions() {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  return options;
}

}  // namespace

HtmlLinks CollectHtmlLinksWithGumbo(std::string_view html) {
  static const GumboOptions options = ParserOptions();
  HtmlLinks links;
  const std::string text = ParserText(html);
  GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
  if (output == nullptr) return links;
  CollectFrom(output->document, links);
  gumbo_destroy_output(&options, output);
  return links;
}

}  // namespace veltrane
