#include "html5/html_link_collector.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "html5/css_tokenizer.h"
#include "html5/html_tokenizer.h"
#include "html5/html_tokenizer_bytes.h"
#include "html5/meta_refresh.h"
#include "html5/page_lines.h"
#include "html5/srcset_urls.h"
#include "model/ascii.h"

namespace veltrane {
namespace {

using namespace std::string_view_literals;

enum class Space : std::uint8_t { Html, Svg, MathMl };

// How the value of a link attribute is taken.
enum class Take : std::uint8_t {
  Href,         // as it is, even empty (a link to the page itself)
  Source,       // unless empty: a browser fetches nothing for it
  Srcset,       // each candidate's URL
  XlinkHref,    // as Href, where the element has no href
  XlinkSource,  // as Source, where the element has no href
};

// The element and attribute pairs whose values a browser follows or fetches, in the
// order an element's links are taken.
struct LinkAttribute {
  Space In;
  std::string_view Element;
  std::string_view Attribute;
  Take How;
};

constexpr LinkAttribute kLinkAttributes[] = {
    {Space::Html, "a", "href", Take::Href},
    {Space::Html, "area", "href", Take::Href},
    {Space::Html, "link", "href", Take::Source},
    {Space::Html, "img", "src", Take::Source},
    {Space::Html, "img", "srcset", Take::Srcset},
    {Space::Html, "source", "src", Take::Source},
    {Space::Html, "source", "srcset", Take::Srcset},
    {Space::Html, "script", "src", Take::Source},
    {Space::Html, "iframe", "src", Take::Source},
    {Space::Html, "frame", "src", Take::Source},
    {Space::Html, "embed", "src", Take::Source},
    {Space::Html, "audio", "src", Take::Source},
    {Space::Html, "track", "src", Take::Source},
    {Space::Html, "video", "src", Take::Source},
    {Space::Html, "video", "poster", Take::Source},
    {Space::Html, "object", "data", Take::Source},
    {Space::Html, "input", "src", Take::Source},  // of type=image only
    {Space::Html, "body", "background", Take::Source},
    {Space::Html, "table", "background", Take::Source},
    {Space::Html, "td", "background", Take::Source},
    {Space::Html, "th", "background", Take::Source},
    {Space::Svg, "a", "href", Take::Href},
    {Space::Svg, "a", "xlink:href", Take::XlinkHref},
    {Space::Svg, "image", "href", Take::Source},
    {Space::Svg, "image", "xlink:href", Take::XlinkSource},
};

// Start tags that end SVG and MathML content (13.2.6.5, "A start tag whose tag name
// is one of"), and "font" with color, face or size.
constexpr std::string_view kBreakoutTags[] = {
    "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
    "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
    "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
    "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
    "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var",
};

// HTML elements that hold no content (13.1.2 Elements, void elements).
constexpr std::string_view kVoidTags[] = {
    "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
    "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  for (const std::string_view candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

// The text state the tree builder puts the tokenizer in after a start tag of HTML
// (13.2.6.4.4 "in head" and 13.2.6.4.7 "in body"). Scripting is taken as off, so
// <noscript> holds markup.
constexpr std::pair<std::string_view, HtmlTextState> kTextElements[] = {
    {"title", HtmlTextState::Rcdata},        {"textarea", HtmlTextState::Rcdata},
    {"style", HtmlTextState::Rawtext},       {"xmp", HtmlTextState::Rawtext},
    {"iframe", HtmlTextState::Rawtext},      {"noembed", HtmlTextState::Rawtext},
    {"noframes", HtmlTextState::Rawtext},    {"script", HtmlTextState::ScriptData},
    {"plaintext", HtmlTextState::Plaintext},
};

// The elements that end the scope an end tag looks for its element in (13.2.4.2,
// "has an element in scope").
constexpr std::string_view kScopeBounds[] = {"applet", "caption", "html",     "marquee", "object",
                                             "table",  "td",      "template", "th"};

// The special category of 13.2.4.2, as far as HTML elements go.
constexpr std::string_view kSpecialCategory[] = {
    "address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
    "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
    "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
    "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
    "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
    "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
    "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
    "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
    "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
    "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
    "ul",         "wbr",      "xmp",
};

// The formatting elements (13.2.4.3), whose end tags look in scope as well.
constexpr std::string_view kFormattingElements[] = {"a",      "b",      "big",  "code", "em",
                                                    "font",   "i",      "nobr", "s",    "small",
                                                    "strike", "strong", "tt",   "u"};

// The start tags that close an open <p> first (13.2.6.4.7).
constexpr std::string_view kClosingP[] = {
    "address", "article",   "aside", "blockquote", "center",   "dd",         "details", "dialog",
    "dir",     "div",       "dl",    "dt",         "fieldset", "figcaption", "figure",  "footer",
    "form",    "h1",        "h2",    "h3",         "h4",       "h5",         "h6",      "header",
    "hgroup",  "hr",        "li",    "listing",    "main",     "menu",       "nav",     "ol",
    "p",       "plaintext", "pre",   "search",     "section",  "summary",    "ul",      "xmp",
};

// What reading a start tag of HTML does beyond its id and style attribute, for the
// names that do anything more.
struct HtmlElement {
  // Its rows of kLinkAttributes, which stand together.
  std::size_t FirstRow = 0;
  std::size_t Rows = 0;
  bool SwitchesText = false;
  HtmlTextState Text = HtmlTextState::Data;
  bool Void = false;
  // Read by a step of its own: svg, math, template, meta, base, input, link.
  bool OwnStep = false;
  // Of the special category (13.2.4.2), which ends the search of an end tag without
  // a rule of its own ("any other end tag", 13.2.6.4.7).
  bool SpecialCategory = false;
  // Ends the scope an end tag of HTML looks for its element in (13.2.4.2).
  bool BoundsScope = false;
  // Closes an open <p> first (13.2.6.4.7, "close a p element").
  bool ClosesP = false;
  // Its end tag looks for its element in scope.
  bool EndsInScope = false;
};

// True when the names are the same: compared here, a name being a few bytes.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The hash of a tag name, by which open elements are compared and elements found:
// its bytes eight to a word, each word mixed in with one multiplication (a name is
// mostly one word).
constexpr std::uint32_t NameHash(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t hash = name.size() * kMultiplier;
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i % 8));
    if (i % 8 == 7 || i + 1 == name.size()) {
      hash = (hash ^ word) * kMultiplier;
      word = 0;
    }
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

constexpr std::uint32_t kParagraphHash = NameHash("p");

// The elements of kLinkAttributes, kTextElements, kVoidTags and those with a step of
// their own, found by name through a small open-addressed table: a name whose hash
// matches none is compared with nothing.
class HtmlElements {
 public:
  HtmlElements() {
    for (std::size_t row = 0; row < std::size(kLinkAttributes); ++row) {
      if (kLinkAttributes[row].In != Space::Html) continue;
      HtmlElement& element = Add(kLinkAttributes[row].Element);
      if (element.Rows == 0) element.FirstRow = row;
      ++element.Rows;
    }
    for (const auto& [name, text] : kTextElements) {
      Add(name).SwitchesText = true;
      Add(name).Text = text;
    }
    for (const std::string_view name : kVoidTags) Add(name).Void = true;
    for (const std::string_view name :
         {"svg"sv, "math"sv, "template"sv, "meta"sv, "base"sv, "input"sv, "link"sv}) {
      Add(name).OwnStep = true;
    }
    for (const std::string_view name : kSpecialCategory) {
      Add(name).SpecialCategory = true;
      Add(name).EndsInScope = true;
    }
    for (const std::string_view name : kFormattingElements) Add(name).EndsInScope = true;
    for (const std::string_view name : kScopeBounds) Add(name).BoundsScope = true;
    for (const std::string_view name : kClosingP) Add(name).ClosesP = true;
  }

  // The element `name`, whose NameHash is `hash`.
  const HtmlElement* Find(std::string_view name, std::uint32_t hash) const {
    if (name.empty()) return nullptr;
    for (std::size_t slot = hash % kSlots;; slot = (slot + 1) % kSlots) {
      const Entry& entry = slots_[slot];
      if (entry.Name.empty()) return nullptr;
      if (entry.Hash == hash && SameName(entry.Name, name)) return &entry.Element;
    }
  }

 private:
  // Four times the names or more: most names are found, or not, at the first slot.
  static constexpr std::size_t kSlots = 512;

  struct Entry {
    std::string_view Name;
    std::uint32_t Hash = 0;
    HtmlElement Element;
  };

  HtmlElement& Add(std::string_view name) {
    const std::uint32_t hash = NameHash(name);
    std::size_t slot = hash % kSlots;
    while (!slots_[slot].Name.empty() && slots_[slot].Name != name) slot = (slot + 1) % kSlots;
    slots_[slot].Name = name;
    slots_[slot].Hash = hash;
    return slots_[slot].Element;
  }

  Entry slots_[kSlots];
};

// The element named `name` (whose NameHash is `hash`), or nullptr for one that does
// nothing more.
const HtmlElement* HtmlElementNamed(std::string_view name, std::uint32_t hash) {
  static const HtmlElements elements;
  return elements.Find(name, hash);
}

const HtmlElement* HtmlElementNamed(std::string_view name) {
  return HtmlElementNamed(name, NameHash(name));
}

// True when the blank-separated list `rel` holds "stylesheet" in any letter case.
bool NamesStylesheet(std::string_view rest) {
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(" \t\n\f\r");
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \t\n\f\r"), rest.size());
    if (EqualsIgnoringAsciiCase(rest.substr(0, end), "stylesheet")) return true;
    rest.remove_prefix(end);
  }
  return false;
}

// An element the reading keeps open: those of SVG and MathML, and those of HTML
// inside them.
struct OpenElement {
  Space In;
  // An HTML integration point (SVG foreignObject, desc, title; a MathML
  // annotation-xml of HTML), or a MathML text integration point (mi, mo, mn, ms,
  // mtext); 13.2.6.5.
  bool HtmlPoint;
  bool TextPoint;
  bool AnnotationXml;
  std::uint32_t NameHash;
};

constexpr std::size_t kLinksReserved = 32;

// Open elements beyond this many are counted, not kept: memory stays bounded
// whatever a page nests.
constexpr std::size_t kMostOpenKept = 4096;

// An end tag closes the element of its name only when that is among the latest this
// many open elements: time stays linear whatever the page leaves open.
constexpr std::size_t kEndTagSearch = 64;

// The latest open elements of HTML outside foreign content, as far as end tags
// tell: the ones a foreign element may lie in. Elements that end without an end
// tag (a <p> before another) stay on it until pushed out by kEndTagSearch more.
class RecentOpenElements {
 public:
  void Open(std::uint32_t hash, const HtmlElement* element) {
    Entry& entry = entries_[top_++ % kEndTagSearch];
    if (size_ == kEndTagSearch && entry.Hash == kParagraphHash) --paragraphs_;
    entry = {hash, element != nullptr && element->BoundsScope,
             element != nullptr && element->SpecialCategory};
    if (hash == kParagraphHash) ++paragraphs_;
    if (size_ < kEndTagSearch) ++size_;
  }

  // Whether a <p> is among them: a block's start tag closes it.
  bool HoldsParagraph() const { return paragraphs_ > 0; }

  // How far an end tag looks for its element: in scope (past elements that do not
  // bound it), past elements not of the special category (an end tag without a rule
  // of its own), or anywhere (</template>).
  enum class Search { InScope, PastOrdinary, Anywhere };

  // Closes the latest open element when its name has `hash`; false when it has not.
  bool CloseLatest(std::uint32_t hash) {
    if (size_ == 0 || entries_[(top_ - 1) % kEndTagSearch].Hash != hash) return false;
    if (hash == kParagraphHash) --paragraphs_;
    --top_;
    --size_;
    return true;
  }

  // Closes the latest open element of the name with `hash` and those opened after
  // it; false when it finds none.
  bool Close(std::uint32_t hash, Search search) {
    std::size_t paragraphs_above = 0;
    for (std::size_t depth = 0; depth < size_; ++depth) {
      const Entry& entry = entries_[(top_ - 1 - depth) % kEndTagSearch];
      if (entry.Hash != hash) {
        if (search == Search::InScope && entry.BoundsScope) return false;
        if (search == Search::PastOrdinary && entry.Special) return false;
        if (entry.Hash == kParagraphHash) ++paragraphs_above;
        continue;
      }
      paragraphs_ -= paragraphs_above + (hash == kParagraphHash ? 1 : 0);
      top_ -= depth + 1;
      size_ -= depth + 1;
      return true;
    }
    return false;
  }

 private:
  struct Entry {
    std::uint32_t Hash = 0;
    bool BoundsScope = false;
    bool Special = false;
  };
  Entry entries_[kEndTagSearch];
  std::size_t top_ = 0;  // counts on; taken modulo kEndTagSearch
  std::size_t size_ = 0;
  std::size_t paragraphs_ = 0;  // entries of <p>
};

// Reads a page's tokens and collects its links, taking from the tree builder
// (13.2.6) only what decides the tokens and what an element is: the text state a
// start tag switches to, whether an element is of SVG or MathML, and <template>.
class LinkReader {
 public:
  explicit LinkReader(std::string_view page) : tokenizer_(page), lines_(page) {
    tokenizer_.KeepComments(false);
    tokenizer_.KeepText(false);
    // Room for the links of a page of a few kilobytes, without growing.
    links_.Reserve(kLinksReserved);
  }

  HtmlLinks Read() {
    for (;;) {
      const HtmlTokenKind kind = tokenizer_.Next();
      if (kind == HtmlTokenKind::EndOfFile) break;
      if (kind == HtmlTokenKind::StartTag) {
        // An element in an SVG <style> ends the text read as its CSS.
        if (in_style_) TakeStyleText();
        StartTag();
      } else if (kind == HtmlTokenKind::EndTag) {
        EndTag();
      } else if (kind == HtmlTokenKind::Characters && in_style_) {
        style_pieces_.push_back({style_.size(), tokenizer_.TokenOffset()});
        style_.append(tokenizer_.Text());
      }
      tokenizer_.SetForeignContent(InForeignContent());
    }
    if (in_style_) TakeStyleText();
    return std::move(links_);
  }

 private:
  bool InForeignContent() const { return !open_.empty() && open_.back().In != Space::Html; }

  // 13.2.6 Tree construction: whether a token is read by the rules of HTML content
  // rather than those of foreign content.
  bool ReadAsHtml(bool start_tag, std::string_view name) const {
    if (open_.empty()) return true;
    const OpenElement& node = open_.back();
    if (node.In == Space::Html) return true;
    if (!start_tag || overflow_ > 0) return false;
    if (node.TextPoint && name != "mglyph" && name != "malignmark") return true;
    if (node.AnnotationXml && name == "svg") return true;
    return node.HtmlPoint;
  }

  void Push(const OpenElement& element) {
    if (open_.size() < kMostOpenKept && overflow_ == 0) {
      open_.push_back(element);
      if (BoundsScope(element)) ++scope_bounds_;
    } else {
      ++overflow_;
    }
  }

  // The integration points of SVG and MathML end the scope of an end tag of HTML
  // (13.2.4.2).
  static bool BoundsScope(const OpenElement& element) {
    return element.HtmlPoint || element.TextPoint || element.AnnotationXml;
  }

  // Closes the open elements from the `size`th on.
  void PopTo(std::size_t size) {
    while (open_.size() > size) {
      if (BoundsScope(open_.back())) --scope_bounds_;
      open_.pop_back();
    }
    if (in_style_ && style_open_ > open_.size()) TakeStyleText();
  }

  // Pops the elements of SVG and MathML down to an integration point or an HTML
  // element (13.2.6.5, a start tag that ends foreign content).
  void BreakOut() {
    overflow_ = 0;
    std::size_t size = open_.size();
    while (size > 0 && open_[size - 1].In != Space::Html && !open_[size - 1].HtmlPoint &&
           !open_[size - 1].TextPoint) {
      --size;
    }
    PopTo(size);
  }

  void StartTag() {
    std::string_view name = tokenizer_.TagName();
    if (!ReadAsHtml(true, name)) {
      const bool breakout = IsOneOf(name, kBreakoutTags) ||
                            (name == "font" && (tokenizer_.Attribute("color") != nullptr ||
                                                tokenizer_.Attribute("face") != nullptr ||
                                                tokenizer_.Attribute("size") != nullptr));
      if (!breakout) return ForeignStartTag(name);
      BreakOut();
      if (!ReadAsHtml(true, name)) return ForeignStartTag(name);
    }
    HtmlStartTag(name == "image" ? std::string_view("img") : name);
  }

  void ForeignStartTag(std::string_view name) {
    const Space in = open_.empty() ? Space::Html : open_.back().In;
    const std::size_t at = tokenizer_.TokenOffset();
    TakeForeignLinks(in, name, at);
    TakeCommon(false, name, at);
    if (tokenizer_.SelfClosing()) return;
    if (in == Space::Svg && name == "style" && open_.size() < kMostOpenKept && overflow_ == 0) {
      BeginStyle();
      style_open_ = open_.size() + 1;
    }
    OpenElement element{in, false, false, false, NameHash(name)};
    if (in == Space::Svg) {
      element.HtmlPoint = name == "foreignobject" || name == "desc" || name == "title";
    } else if (name == "annotation-xml") {
      element.AnnotationXml = true;
      const HtmlAttribute* encoding = tokenizer_.Attribute("encoding");
      if (encoding != nullptr) {
        std::string value;
        const std::string_view text =
            DecodeAttributeValue(encoding->RawValue, encoding->Offset, value);
        element.HtmlPoint = EqualsIgnoringAsciiCase(text, "text/html") ||
                            EqualsIgnoringAsciiCase(text, "application/xhtml+xml");
      }
    } else {
      element.TextPoint =
          name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext";
    }
    Push(element);
  }

  void HtmlStartTag(std::string_view name) {
    const std::size_t at = tokenizer_.TokenOffset();
    const std::uint32_t hash = NameHash(name);
    const HtmlElement* element = HtmlElementNamed(name, hash);
    if (element == nullptr) {
      TakeCommon(true, name, at);
      OpenHtml(hash, nullptr);
      return;
    }
    if (name == "svg" || name == "math") {
      const Space in = name == "svg" ? Space::Svg : Space::MathMl;
      TakeCommon(false, name, at);
      if (!tokenizer_.SelfClosing()) Push({in, false, false, false, hash});
      return;
    }
    TakeHtmlLinks(*element, name, at);
    TakeCommon(true, name, at);
    if (element->OwnStep && name == "template") ++templates_;
    if (element->SwitchesText) {
      if (name == "style") BeginStyle();
      tokenizer_.SwitchTo(element->Text);
    }
    if (element->ClosesP) HtmlEndTag("p");
    if (!element->Void) OpenHtml(hash, element);
  }

  // Opens the HTML element whose name has `hash`.
  void OpenHtml(std::uint32_t hash, const HtmlElement* element) {
    if (open_.empty()) {
      open_html_.Open(hash, element);
    } else {
      Push({Space::Html, false, false, false, hash});
    }
  }

  void EndTag() {
    const std::string_view name = tokenizer_.TagName();
    if (in_style_ && name == "style") TakeStyleText();
    if (!ReadAsHtml(false, name)) return ForeignEndTag(name);
    HtmlEndTag(name);
  }

  // 13.2.6.5, an end tag in foreign content: closes the element of its name, else
  // the HTML element of its name that holds the foreign content.
  void ForeignEndTag(std::string_view name) {
    if (name == "br" || name == "p") {
      BreakOut();
      return HtmlEndTag(name);
    }
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    const std::uint32_t hash = NameHash(name);
    const std::size_t last = open_.size() > kEndTagSearch ? open_.size() - kEndTagSearch : 0;
    for (std::size_t i = open_.size(); i > last; --i) {
      const OpenElement& element = open_[i - 1];
      if (element.In == Space::Html) return HtmlEndTag(name);
      if (element.NameHash == hash) {
        PopTo(i - 1);
        return;
      }
    }
    // By the rules of HTML content: an end tag of an HTML element open below the
    // foreign content, and found there, closes it with all inside; any other is
    // ignored. An integration point among the open elements ends the search, being
    // of the special category and bounding the scope.
    if (name == "template") return HtmlEndTag(name);
    if (scope_bounds_ > 0) return;
    if (open_html_.Close(hash, HtmlSearch(name))) PopTo(0);
  }

  static bool EndsInScope(std::string_view name) {
    const HtmlElement* element = HtmlElementNamed(name);
    return element != nullptr && element->EndsInScope;
  }

  static RecentOpenElements::Search HtmlSearch(std::string_view name) {
    return EndsInScope(name) ? RecentOpenElements::Search::InScope
                             : RecentOpenElements::Search::PastOrdinary;
  }

  void HtmlEndTag(std::string_view name) {
    const std::uint32_t hash = NameHash(name);
    if (name == "template") return TemplateEndTag(hash);
    if (open_.empty()) {
      // Most end tags close the element opened last, whatever the search; without a
      // <p> open, a </p> or a block's start tag closes nothing.
      if (hash == kParagraphHash && !open_html_.HoldsParagraph()) return;
      if (!open_html_.CloseLatest(hash)) open_html_.Close(hash, HtmlSearch(name));
      return;
    }
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    const std::size_t last = open_.size() > kEndTagSearch ? open_.size() - kEndTagSearch : 0;
    for (std::size_t i = open_.size(); i > last && open_[i - 1].In == Space::Html; --i) {
      if (open_[i - 1].NameHash == hash) {
        PopTo(i - 1);
        return;
      }
    }
  }

  // </template> (13.2.6.4.4 "in head"): closes the latest <template> and all inside,
  // foreign content too; nothing when none is open.
  void TemplateEndTag(std::uint32_t hash) {
    if (templates_ == 0) return;
    --templates_;
    overflow_ = 0;
    const std::size_t last = open_.size() > kEndTagSearch ? open_.size() - kEndTagSearch : 0;
    for (std::size_t i = open_.size(); i > last; --i) {
      if (open_[i - 1].In == Space::Html && open_[i - 1].NameHash == hash) {
        PopTo(i - 1);
        return;
      }
    }
    PopTo(0);
    open_html_.Close(hash, RecentOpenElements::Search::Anywhere);
  }

  // The attribute's value, character references decoded; it lasts until the next
  // value is asked for.
  std::string_view Value(const HtmlAttribute& attribute) {
    return DecodeAttributeValue(attribute.RawValue, attribute.Offset, scratch_);
  }

  // A link of the element or CSS text at `at` in the page.
  void Add(std::string_view url, std::size_t at, bool stylesheet = false) {
    links_.Add(url, lines_.LineAt(at), stylesheet);
  }

  void TakeAttribute(const HtmlAttribute& attribute, Take how, std::size_t at, bool stylesheet) {
    if (how == Take::Srcset) {
      for (const std::string& url : SrcsetUrls(Value(attribute))) Add(url, at);
      return;
    }
    if (how == Take::XlinkHref || how == Take::XlinkSource) {
      if (tokenizer_.Attribute("href") != nullptr) return;
    }
    const std::string_view url = Value(attribute);
    if ((how == Take::Source || how == Take::XlinkSource) && url.empty()) return;
    Add(url, at, stylesheet);
  }

  void TakeRows(std::size_t first, std::size_t end, std::size_t at, bool stylesheet = false) {
    for (std::size_t row = first; row < end; ++row) {
      if (const HtmlAttribute* attribute = tokenizer_.Attribute(kLinkAttributes[row].Attribute)) {
        TakeAttribute(*attribute, kLinkAttributes[row].How, at, stylesheet);
      }
    }
  }

  void TakeHtmlLinks(const HtmlElement& element, std::string_view name, std::size_t at) {
    if (element.OwnStep) {
      if (name == "input") {
        const HtmlAttribute* type = tokenizer_.Attribute("type");
        if (type == nullptr || !EqualsIgnoringAsciiCase(Value(*type), "image")) return;
      }
      if (name == "meta") return TakeRefresh(at);
      if (name == "base") return TakeBase();
    }
    // A <link> has one link attribute, href.
    bool stylesheet = false;
    if (element.OwnStep && name == "link") {
      const HtmlAttribute* rel = tokenizer_.Attribute("rel");
      stylesheet = rel != nullptr && NamesStylesheet(Value(*rel));
    }
    TakeRows(element.FirstRow, element.FirstRow + element.Rows, at, stylesheet);
  }

  void TakeForeignLinks(Space in, std::string_view name, std::size_t at) {
    if (in != Space::Svg) return;
    for (std::size_t row = 0; row < std::size(kLinkAttributes); ++row) {
      if (kLinkAttributes[row].In == Space::Svg && kLinkAttributes[row].Element == name) {
        TakeRows(row, row + 1, at);
      }
    }
  }

  void TakeRefresh(std::size_t at) {
    const HtmlAttribute* equiv = tokenizer_.Attribute("http-equiv");
    const HtmlAttribute* content = tokenizer_.Attribute("content");
    if (equiv == nullptr || content == nullptr ||
        !EqualsIgnoringAsciiCase(Value(*equiv), "refresh"))
      return;
    const std::string url = RefreshTarget(Value(*content));
    if (!url.empty()) Add(url, at);
  }

  // The first <base href> of the document; one inside a <template> is no part of it.
  void TakeBase() {
    if (links_.HasBase || templates_ > 0) return;
    if (const HtmlAttribute* href = tokenizer_.Attribute("href")) {
      links_.BaseHref = std::string(Value(*href));
      links_.HasBase = true;
    }
  }

  // What every element has: the CSS of its style attribute, and its id (with the
  // name of an HTML <a>) as a place a fragment finds, unless in a <template>.
  void TakeCommon(bool html, std::string_view name, std::size_t at) {
    const HtmlAttribute* style = nullptr;
    const HtmlAttribute* id = nullptr;
    const HtmlAttribute* a_name = nullptr;
    for (const HtmlAttribute& attribute : tokenizer_.Attributes()) {
      if (attribute.Name == "id") id = &attribute;
      if (attribute.Name == "style") style = &attribute;
      if (attribute.Name == "name" && html && name == "a") a_name = &attribute;
    }
    if (style != nullptr) TakeCss(Value(*style), [at](std::size_t) { return at; });
    if (templates_ > 0) return;
    if (id != nullptr) links_.Anchors.emplace_back(Value(*id));
    if (a_name != nullptr) links_.Anchors.emplace_back(Value(*a_name));
  }

  template <typename LineOf>
  void TakeCss(std::string_view css, LineOf line_of) {
    for (const CssReference& reference : CssReferences(css)) {
      Add(reference.Url, line_of(reference.Offset), reference.Import);
    }
  }

  void BeginStyle() {
    in_style_ = true;
    tokenizer_.KeepText(true);
    style_.clear();
    style_pieces_.clear();
  }

  // The url() and @import targets of a <style> element's text, each on the line it
  // stands on.
  void TakeStyleText() {
    in_style_ = false;
    tokenizer_.KeepText(false);
    style_open_ = 0;
    TakeCss(style_, [this](std::size_t offset) {
      const auto piece =
          std::upper_bound(style_pieces_.begin(), style_pieces_.end(), offset,
                           [](std::size_t at, const StylePiece& p) { return at < p.TextOffset; });
      if (piece == style_pieces_.begin()) return std::size_t{0};
      const StylePiece& found = piece[-1];
      return found.PageOffset + (offset - found.TextOffset);
    });
  }

  // Where a piece of a <style> text starts in the text and in the page.
  struct StylePiece {
    std::size_t TextOffset;
    std::size_t PageOffset;
  };

  HtmlTokenizer tokenizer_;
  PageLines lines_;
  HtmlLinks links_;
  std::string scratch_;
  std::vector<OpenElement> open_;
  std::size_t overflow_ = 0;
  // The integration points among open_.
  std::size_t scope_bounds_ = 0;
  RecentOpenElements open_html_;
  // How many elements are open with an SVG <style> among them, the <style> last;
  // 0 when no SVG <style> is read.
  std::size_t style_open_ = 0;
  std::size_t templates_ = 0;
  bool in_style_ = false;
  std::string style_;
  std::vector<StylePiece> style_pieces_;
};

}  // namespace

HtmlLinks CollectHtmlLinks(std::string_view html) { return LinkReader(html).Read(); }

}  // namespace veltrane
