#include "html5/html_link_collector.h"

#include <gumbo.h>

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

const char* AttributeValue(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute == nullptr ? nullptr : attribute->value;
}

void TakeUrl(HtmlLinks& links, const GumboElement& element, const char* name) {
  if (const char* value = AttributeValue(element, name)) links.Urls.push_back(FromParser(value));
}

// A browser fetches nothing for an empty src, or an empty href of a <link>; a link
// to "" (the page itself) can still be followed.
void TakeSource(HtmlLinks& links, const GumboElement& element, const char* name) {
  const char* value = AttributeValue(element, name);
  if (value != nullptr && *value != '\0') links.Urls.push_back(FromParser(value));
}

void TakeSrcset(HtmlLinks& links, const GumboElement& element) {
  const char* value = AttributeValue(element, "srcset");
  if (value == nullptr) return;
  for (std::string& url : SrcsetUrls(FromParser(value))) links.Urls.push_back(std::move(url));
}

// An element the tree builder made itself, as a copy of a formatting element that
// was left open (an unclosed <a> is repeated in the next paragraph): its link is the
// one of the element written in the page, and is not taken twice.
bool IsParserCopy(const GumboNode& node) {
  return (node.parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                              GUMBO_INSERTION_ADOPTION_AGENCY_CLONED)) != 0;
}

void TakeElement(HtmlLinks& links, const GumboElement& element) {
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && element.tag == GUMBO_TAG_A) {
    TakeUrl(links, element, "href");
    return;
  }
  if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return;
  switch (element.tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_AREA:
      TakeUrl(links, element, "href");
      return;
    case GUMBO_TAG_LINK:
      TakeSource(links, element, "href");
      return;
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_SOURCE:
      TakeSource(links, element, "src");
      TakeSrcset(links, element);
      return;
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_IFRAME:
      TakeSource(links, element, "src");
      return;
    case GUMBO_TAG_BASE:
      if (!links.HasBase) {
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

// The names a fragment finds the element by: its id, and the name of an <a>.
void TakeAnchors(HtmlLinks& links, const GumboElement& element) {
  if (const char* id = AttributeValue(element, "id")) links.Anchors.push_back(FromParser(id));
  if (element.tag_namespace == GUMBO_NAMESPACE_HTML && element.tag == GUMBO_TAG_A) {
    if (const char* name = AttributeValue(element, "name")) {
      links.Anchors.push_back(FromParser(name));
    }
  }
}

// Visits the element nodes in document order without recursion; the content of
// <template> is inert and not visited.
void CollectFrom(const GumboNode* root, HtmlLinks& links) {
  std::vector<const GumboNode*> pending{root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type == GUMBO_NODE_TEMPLATE) continue;
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    if (node->type == GUMBO_NODE_ELEMENT && !IsParserCopy(*node)) {
      TakeElement(links, node->v.element);
      links.Lines.resize(links.Urls.size(), node->v.element.start_pos.line);
      TakeAnchors(links, node->v.element);
    }
    for (unsigned i = children.length; i > 0; --i) {
      pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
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

HtmlLinks CollectHtmlLinks(std::string_view html) {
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
