// The HTML5 link collector on arbitrary bytes, and held against gumbo's document
// tree on well-formed pages built from them.
//
// The input is read twice. As a page, as it is: the collector must read it to its
// end, give lines in the page's order and within it, output that grows no faster
// than the page, and, on a page without character references, CSS escapes, CR, NUL, SVG or
// MathML, texts that are each a piece of the page as written. As a program that
// writes a well-formed page (elements of the link table and others, closed in
// order, attributes of any bytes in any quoting, text, comments, raw text, SVG): on
// that page the collector and gumbo must give the same links, in the same order,
// with the same lines, anchors, base and stylesheets (see PageWriter for what the
// pages leave out: where the tree builder moves or drops what a page wrote).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gumbo_link_collector.h"
#include "html5/html_link_collector.h"
#include "link_comparison.h"

namespace veltrane::fuzz {
namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view page) {
  std::fprintf(stderr, "html links: %s\npage (%zu bytes): %s\n", what.c_str(), page.size(),
               Shown(std::string(page.substr(0, 4000))).c_str());
  std::abort();
}

// True when the page has an <svg> or <math> tag, in any letter case.
bool HasForeignContent(std::string_view page) {
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    std::string name;
    for (std::size_t i = at + 1; i < page.size() && name.size() < 4; ++i) {
      name.push_back(
          static_cast<char>(page[i] >= 'A' && page[i] <= 'Z' ? page[i] | 0x20 : page[i]));
    }
    if (name.rfind("svg", 0) == 0 || name == "math") return true;
  }
  return false;
}

bool IsPieceOfPage(std::string_view page, std::string_view text) {
  return page.find(text) != std::string_view::npos;
}

// What holds for any page.
void CheckAnyPage(std::string_view page) {
  const HtmlLinks links = CollectHtmlLinks(page);
  std::size_t lines = 1;
  for (char c : page) lines += c == '\n' || c == '\r';
  std::size_t bytes = links.BaseHref.size();
  for (std::size_t i = 0; i < links.Size(); ++i) {
    if (links[i].Line < 1 || links[i].Line > lines) Fail("a line outside the page", page);
    if (i > 0 && links[i].Line < links[i - 1].Line) Fail("lines out of the page's order", page);
    bytes += links[i].Url.size();
  }
  for (const std::string& anchor : links.Anchors) bytes += anchor.size();
  // A NUL in a value stands for U+FFFD, three bytes; no character reference or
  // escape stands for more than that.
  if (bytes > 3 * page.size() + 16) Fail("more text than the page holds", page);
  // Without references, escapes and the characters the parser replaces, each text
  // is written in the page as it is; but for the CSS of an SVG <style>, whose text
  // runs on across a comment, a CDATA section or an end tag that closes nothing.
  if (page.find_first_of(std::string_view("&\\\r\0", 4)) != std::string_view::npos) return;
  if (HasForeignContent(page)) return;
  for (const HtmlLink& link : links.Links()) {
    if (!IsPieceOfPage(page, link.Url)) {
      Fail("a link that is not in the page: " + Shown(std::string(link.Url)), page);
    }
  }
  for (const std::string& anchor : links.Anchors) {
    if (!IsPieceOfPage(page, anchor)) Fail("an anchor not in the page: " + Shown(anchor), page);
  }
  if (!IsPieceOfPage(page, links.BaseHref)) Fail("a base not in the page", page);
}

// Writes a well-formed page from the bytes of the input, each byte or two choosing
// the next piece. The page leaves out what the tree builder moves, drops, renames
// or makes anew, where a tree and the page's own order part: text or elements
// directly in a table, a misnested or unclosed element, an element that closes
// another by its start (p, li, option, headings), <a> in <a>, <frame> outside a
// frameset, <image>, a second <body>, and <template> (its content is no part of the
// document); a name twice in one tag, after which gumbo drops the tag's other
// attributes; and numeric references of the input's own, which gumbo counts in 32
// bits (documented_differences.cpp).
class PageWriter {
 public:
  explicit PageWriter(std::string_view input) : input_(input) {}

  std::string Page() {
    page_ = "<!DOCTYPE html>\n<html><head></head><body>";
    while (!input_.empty() && page_.size() < kMaxPage) Piece();
    while (!open_.empty()) Close();
    page_ += "</body></html>\n";
    return page_;
  }

 private:
  static constexpr std::size_t kMaxPage = 1 << 18;
  static constexpr std::size_t kMaxDepth = 48;

  unsigned Byte() {
    if (input_.empty()) return 0;
    const auto byte = static_cast<unsigned char>(input_[0]);
    input_.remove_prefix(1);
    return byte;
  }
  template <std::size_t N>
  const char* Pick(const char* const (&names)[N]) {
    return names[Byte() % N];
  }

  bool InSvg() const { return !open_.empty() && open_.back().Svg; }
  bool InLink() const {
    for (const Open& element : open_) {
      if (element.Close == "</a>") return true;
    }
    return false;
  }

  void Piece() {
    const unsigned choice = Byte() % 9;
    if (InSvg()) return SvgPiece(choice);
    switch (choice) {
      case 0:
        return OpenElement();
      case 1:
        return VoidElement();
      case 2:
        return Text("<>&", true);
      case 3:
        return Close();
      case 4:
        return RawTextElement();
      case 5:
        return Comment();
      case 6:
        return Foreign();
      case 7:
        return TableCell();
      default:
        page_.append(Byte() % 3 + 1, '\n');
    }
  }

  void SvgPiece(unsigned choice) {
    static const char* const kContainers[] = {"g", "a", "text", "defs", "symbol", "A"};
    static const char* const kVoids[] = {"circle", "use", "rect", "path"};
    switch (choice % 5) {
      case 0:
        if (open_.size() < kMaxDepth) {
          const std::string name = Pick(kContainers);
          Tag(name);
          open_.push_back({"</" + name + ">", true});
        }
        return;
      case 1:
        Tag(Pick(kVoids), " />");
        return;
      case 2:
        Text("<>&", true);
        return;
      case 3:
        page_ += "<style>";
        Text("<&", false);
        page_ += "</style>";
        return;
      default:
        Close();
    }
  }

  void OpenElement() {
    static const char* const kContainers[] = {
        "div",    "span",    "section", "nav",   "em",         "strong",  "b",    "i",
        "figure", "picture", "video",   "audio", "noscript",   "object",  "map",  "label",
        "header", "A",       "a",       "Div",   "blockquote", "article", "main", "u"};
    if (open_.size() >= kMaxDepth) return;
    std::string name = Pick(kContainers);
    if ((name == "a" || name == "A") && InLink()) name = "span";
    Tag(name);
    open_.push_back({"</" + name + ">", false});
  }

  void VoidElement() {
    static const char* const kVoids[] = {"img",   "link", "source", "meta", "base", "input",
                                         "embed", "area", "track",  "br",   "hr",   "wbr",
                                         "IMG",   "Link", "META",   "col"};
    std::string name = Pick(kVoids);
    if (name == "col") name = "img";
    Tag(name, Byte() % 4 == 0 ? " />" : ">");
  }

  void RawTextElement() {
    static const char* const kRaw[] = {"style", "script",  "textarea", "title", "iframe",
                                       "xmp",   "noembed", "noframes", "STYLE"};
    const std::string name = Pick(kRaw);
    Tag(name);
    Text("<&", false);
    page_ += "</" + name + ">";
  }

  void Comment() {
    page_ += "<!--";
    Text("<>-&", false);
    page_ += "-->";
  }

  // An <svg> or <math> element, its content written in its own namespace.
  void Foreign() {
    if (open_.size() >= kMaxDepth) return;
    if (Byte() % 2 == 0) {
      Tag("svg");
      open_.push_back({"</svg>", true});
      return;
    }
    Tag("math");
    page_ += "<mi";
    Attributes();
    page_ += ">";
    Text("<>&", true);
    page_ += "</mi></math>";
  }

  // A table of one cell, whose content is written as any other.
  void TableCell() {
    if (open_.size() >= kMaxDepth) return;
    Tag("table");
    page_ += "<tr";
    Attributes();
    page_ += ">";
    Tag(Byte() % 2 == 0 ? "td" : "th");
    open_.push_back({"</td></tr></table>", false});
  }

  void Close() {
    if (open_.empty()) return;
    page_ += open_.back().Close;
    open_.pop_back();
  }

  void Tag(const std::string& name, const char* end = ">") {
    page_ += "<" + name;
    Attributes();
    page_ += end;
  }

  void Attributes() {
    static const char* const kNames[] = {
        "href",  "src", "srcset",     "id",         "name",       "style",  "rel",  "type",
        "HREF",  "Src", "content",    "http-equiv", "background", "poster", "data", "title",
        "class", "ID",  "xlink:href", "alt",        "lang",       "SrcSet"};
    const unsigned count = Byte() % 5;
    std::vector<std::string> names;
    for (unsigned i = 0; i < count; ++i) {
      std::string name = Pick(kNames);
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
      if (std::find(names.begin(), names.end(), lower) != names.end()) continue;
      names.push_back(lower);
      page_ += Byte() % 8 == 0 ? "\n" : " ";
      page_ += name;
      Value();
    }
  }

  // A value of bytes from the input, in one of the three quotings or none, with what
  // would end it written as a character reference.
  void Value() {
    const unsigned style = Byte() % 4;
    if (style == 3) return;  // no value
    std::size_t length = Byte() % 24;
    if (length == 23) length = Byte() * 16;
    const std::string_view bytes = input_.substr(0, length);
    input_.remove_prefix(bytes.size());
    const char* quote = style == 0 ? "\"" : style == 1 ? "'" : "";
    if (style == 2 && bytes.empty()) quote = "\"";
    page_ += "=";
    page_ += quote;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      const bool ends =
          *quote != '\0' ? c == *quote
                         : std::string_view(" \t\n\f\r\"'=<>`").find(c) != std::string_view::npos;
      if (ends) {
        page_ += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
      } else if (c == '&' && i + 1 < bytes.size() && bytes[i + 1] == '#') {
        page_ += "&amp;";  // a numeric reference of the input's own, too long for gumbo
      } else {
        page_.push_back(c);
      }
    }
    page_ += quote;
  }

  // Bytes from the input as text, each of `escaped` written as a character reference
  // when `references` (else left out).
  void Text(std::string_view escaped, bool references) {
    const std::size_t length = Byte() % 32;
    const std::string_view bytes = input_.substr(0, length);
    input_.remove_prefix(bytes.size());
    for (char c : bytes) {
      if (escaped.find(c) == std::string_view::npos) {
        page_.push_back(c);
      } else if (references) {
        page_ += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
      }
    }
  }

  struct Open {
    std::string Close;
    bool Svg;
  };
  std::string_view input_;
  std::string page_;
  std::vector<Open> open_;
};

void CheckWellFormedPage(std::string_view input) {
  const std::string page = PageWriter(input).Page();
  const std::string difference =
      FirstDifference(CollectHtmlLinksWithGumbo(page), CollectHtmlLinks(page));
  if (!difference.empty()) Fail("not as gumbo reads it: " + difference, page);
}

}  // namespace
}  // namespace veltrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  veltrane::fuzz::CheckAnyPage(input);
  veltrane::fuzz::CheckWellFormedPage(input);
  return 0;
}
