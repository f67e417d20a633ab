#include "html5/css_tokenizer.h"

#include "model/ascii.h"

namespace veltrane {
namespace {

constexpr int kEnd = -1;
constexpr unsigned kReplacement = 0xFFFD;
constexpr std::size_t kMaxHexDigits = 6;

bool IsNewline(int c) { return c == '\n' || c == '\r' || c == '\f'; }
bool IsWhitespace(int c) { return IsNewline(c) || c == ' ' || c == '\t'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return HexDigitValue(c) >= 0; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A NUL counts as the U+FFFD it stands for.
bool IsNameStart(int c) { return IsLetter(c) || c == '_' || c >= 0x80 || c == 0; }
bool IsNameChar(int c) { return IsNameStart(c) || IsDigit(c) || c == '-'; }
// The controls that make an unquoted url() bad: the non-printable code points (CSS
// Syntax 3, 4.2).
bool IsNonPrintable(int c) {
  return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

// A byte of the text as the tokenizer reads it: a NUL stands for U+FFFD (CSS Syntax 3,
// 3.3, preprocessing the input stream).
void AppendByte(std::string& out, char c) {
  if (c == '\0') {
    AppendUtf8(out, kReplacement);
  } else {
    out.push_back(c);
  }
}

// Reads the tokens of a stylesheet one after another and keeps the references among
// them. What a reference is depends on the token before it: a string is one only
// right after @import or url(, and nothing is one inside @namespace.
class CssReader {
 public:
  explicit CssReader(std::string_view css) : in_(css) {}

  std::vector<CssReference> Read() {
    while (at_ < in_.size()) ReadToken();
    return std::move(found_);
  }

 private:
  enum class Rule { None, Import, Namespace };

  int At(std::size_t pos) const {
    return pos < in_.size() ? static_cast<unsigned char>(in_[pos]) : kEnd;
  }
  int Next() const { return At(at_); }

  // A "\" that does not stand before a line end starts an escape (one at the end too):
  // CSS Syntax 3, 4.3.8, check if two code points are a valid escape.
  bool IsEscapeAt(std::size_t pos) const { return At(pos) == '\\' && !IsNewline(At(pos + 1)); }

  // The text at `pos` would start an identifier (CSS Syntax 3, 4.3.9).
  bool StartsIdentAt(std::size_t pos) const {
    const int c = At(pos);
    if (c == '-') {
      const int after = At(pos + 1);
      return IsNameStart(after) || after == '-' || IsEscapeAt(pos + 1);
    }
    if (c == kEnd) return false;
    return IsNameStart(c) || IsEscapeAt(pos);
  }

  // The text at `pos` would start a number (CSS Syntax 3, 4.3.10).
  bool StartsNumberAt(std::size_t pos) const {
    int c = At(pos);
    if (c == '+' || c == '-') c = At(++pos);
    if (IsDigit(c)) return true;
    return c == '.' && IsDigit(At(pos + 1));
  }

  // Consumes one line end, CR LF counting as one (CSS Syntax 3, 3.3, which turns CR LF
  // into one newline).
  void SkipNewline() {
    if (Next() == '\r' && At(at_ + 1) == '\n') ++at_;
    ++at_;
  }

  // Whitespace as CSS Syntax 3, 4.2 defines it.
  void SkipWhitespace() {
    while (IsWhitespace(Next())) {
      if (IsNewline(Next())) {
        SkipNewline();
      } else {
        ++at_;
      }
    }
  }

  // After "/*": to the next "*/", or to the end (CSS Syntax 3, 4.3.2, consume comments).
  void SkipComment() {
    const std::size_t close = in_.find("*/", at_ + 2);
    at_ = close == std::string_view::npos ? in_.size() : close + 2;
  }

  // After a "\" that starts an escape: up to six hex digits and one blank after
  // them, or the one character escaped (CSS Syntax 3, 4.3.7, consume an escaped code
  // point).
  void ReadEscape(std::string& out) {
    if (at_ >= in_.size()) {
      AppendUtf8(out, kReplacement);
      return;
    }
    if (!IsHexDigit(Next())) {
      AppendByte(out, in_[at_++]);
      return;
    }
    unsigned code = 0;
    for (std::size_t digits = 0; digits < kMaxHexDigits && IsHexDigit(Next()); ++digits) {
      code = code * 16 + static_cast<unsigned>(HexDigitValue(in_[at_++]));
    }
    if (IsNewline(Next())) {
      SkipNewline();
    } else if (IsWhitespace(Next())) {
      ++at_;
    }
    const bool no_character = code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
    AppendUtf8(out, no_character ? kReplacement : code);
  }

  // CSS Syntax 3, 4.3.11, consume an ident sequence.
  std::string ReadName() {
    std::string name;
    for (;;) {
      if (IsNameChar(Next())) {
        AppendByte(name, in_[at_++]);
      } else if (IsEscapeAt(at_)) {
        ++at_;
        ReadEscape(name);
      } else {
        return name;
      }
    }
  }

  // At a quote: the string to the same quote. False for a string that a line end
  // cuts off (the line end is left); the end of the text closes a string (CSS Syntax 3,
  // 4.3.5, consume a string token).
  bool ReadString(std::string& out) {
    const char quote = in_[at_++];
    while (at_ < in_.size()) {
      const char c = in_[at_];
      if (c == quote) {
        ++at_;
        return true;
      }
      if (IsNewline(c)) return false;
      if (c != '\\') {
        AppendByte(out, c);
        ++at_;
        continue;
      }
      ++at_;
      if (IsNewline(Next())) {
        SkipNewline();
      } else if (at_ < in_.size()) {
        ReadEscape(out);
      }
    }
    return true;
  }

  // The rest of a bad url(): to its ")" or the end, escapes skipped whole (CSS
  // Syntax 3, 4.3.14, consume the remnants of a bad url).
  void SkipBadUrl() {
    while (at_ < in_.size()) {
      if (Next() == ')') {
        ++at_;
        return;
      }
      if (IsEscapeAt(at_)) {
        std::string ignored;
        ++at_;
        ReadEscape(ignored);
      } else {
        ++at_;
      }
    }
  }

  // After "url(" and its blanks, when no quote follows: the unquoted target to ")".
  // False for a bad one; the end of the text closes it (CSS Syntax 3, 4.3.6, consume a
  // url token).
  bool ReadUnquotedUrl(std::string& out) {
    while (at_ < in_.size()) {
      const int c = Next();
      if (c == ')') {
        ++at_;
        return true;
      }
      if (IsWhitespace(c)) {
        SkipWhitespace();
        if (at_ >= in_.size() || Next() == ')') {
          if (at_ < in_.size()) ++at_;
          return true;
        }
        SkipBadUrl();
        return false;
      }
      if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c) ||
          (c == '\\' && !IsEscapeAt(at_))) {
        SkipBadUrl();
        return false;
      }
      if (c == '\\') {
        ++at_;
        ReadEscape(out);
      } else {
        AppendByte(out, in_[at_++]);
      }
    }
    return true;
  }

  // An identifier, a function or a url() (CSS Syntax 3, 4.3.4, consume an ident-like
  // token).
  void ReadIdentLike() {
    const std::string name = ReadName();
    if (Next() != '(') return OtherToken();
    ++at_;
    if (!EqualsIgnoringAsciiCase(name, "url")) return OtherToken();
    const bool importing = rule_ == Rule::Import;
    SkipWhitespace();
    if (Next() == '"' || Next() == '\'') {
      // url( "x" ): the function's string is the target.
      OtherToken();
      in_url_function_ = true;
      url_function_imports_ = importing;
      return;
    }
    std::string url;
    const bool good = ReadUnquotedUrl(url);
    const bool keep = good && rule_ != Rule::Namespace;
    OtherToken();
    if (keep) Keep(std::move(url), importing);
  }

  // A number, a percentage or a dimension (CSS Syntax 3, 4.3.3, consume a numeric
  // token).
  void ReadNumeric() {
    if (Next() == '+' || Next() == '-') ++at_;
    while (IsDigit(Next())) ++at_;
    if (Next() == '.' && IsDigit(At(at_ + 1))) {
      ++at_;
      while (IsDigit(Next())) ++at_;
    }
    const int e = Next();
    const int after = At(at_ + 1);
    if ((e == 'e' || e == 'E') &&
        (IsDigit(after) || ((after == '+' || after == '-') && IsDigit(At(at_ + 2))))) {
      at_ += 2;
      while (IsDigit(Next())) ++at_;
    }
    if (StartsIdentAt(at_)) {
      ReadName();
    } else if (Next() == '%') {
      ++at_;
    }
    OtherToken();
  }

  void StringToken() {
    std::string text;
    const bool good = ReadString(text);
    const bool importing = rule_ == Rule::Import || (in_url_function_ && url_function_imports_);
    const bool target = in_url_function_ || rule_ == Rule::Import;
    const bool keep = good && target && rule_ != Rule::Namespace;
    OtherToken();
    if (keep) Keep(std::move(text), importing);
  }

  // A token that is no reference: it ends what an @import or a url( waited for.
  void OtherToken() {
    if (rule_ == Rule::Import) rule_ = Rule::None;
    in_url_function_ = false;
  }

  void AtKeyword() {
    const std::string name = ReadName();
    OtherToken();
    if (EqualsIgnoringAsciiCase(name, "import")) rule_ = Rule::Import;
    if (EqualsIgnoringAsciiCase(name, "namespace")) rule_ = Rule::Namespace;
  }

  void Punctuation(char c) {
    const bool ends_namespace = c == ';' || c == '{' || c == '}';
    if (rule_ == Rule::Namespace && ends_namespace) rule_ = Rule::None;
    OtherToken();
  }

  // The token at at_ (blanks and comments skipped first count as none): CSS Syntax 3,
  // 4.3.1, consume a token.
  void ReadToken() {
    token_start_ = at_;
    const int c = Next();
    if (c == '/' && At(at_ + 1) == '*') return SkipComment();
    if (IsWhitespace(c)) return SkipWhitespace();
    if (c == '"' || c == '\'') return StringToken();
    if (c == '#' && (IsNameChar(At(at_ + 1)) || IsEscapeAt(at_ + 1))) {
      ++at_;
      ReadName();
      return OtherToken();
    }
    if (c == '@' && StartsIdentAt(at_ + 1)) {
      ++at_;
      return AtKeyword();
    }
    if ((c == '+' || c == '-' || c == '.' || IsDigit(c)) && StartsNumberAt(at_)) {
      return ReadNumeric();
    }
    if (in_.substr(at_, 3) == "-->" || in_.substr(at_, 4) == "<!--") {
      at_ += c == '-' ? 3 : 4;
      return OtherToken();
    }
    if (StartsIdentAt(at_)) return ReadIdentLike();
    ++at_;
    Punctuation(static_cast<char>(c));
  }

  // The target read, unless it is empty (which names nothing).
  void Keep(std::string url, bool import) {
    if (!url.empty()) found_.push_back({std::move(url), import, token_start_});
  }

  std::string_view in_;
  std::size_t at_ = 0;
  std::size_t token_start_ = 0;
  Rule rule_ = Rule::None;
  // After "url(" and before the string that is its target; and whether that string
  // is the target of an @import.
  bool in_url_function_ = false;
  bool url_function_imports_ = false;
  std::vector<CssReference> found_;
};

}  // namespace

namespace {

// Whether the bytes of `css` just before `at` are `lower_word`, in any letter case.
bool WordBefore(std::string_view css, std::size_t at, std::string_view lower_word) {
  return at >= lower_word.size() &&
         EqualsIgnoringAsciiCase(css.substr(at - lower_word.size(), lower_word.size()), lower_word);
}

// False only when `css` cannot hold a reference: a url() needs "url(" and an @import
// "@import", in any letter case, unless an escape spells either.
bool MayHoldReferences(std::string_view css) {
  if (css.find('\\') != std::string_view::npos) return true;
  for (std::size_t at = css.find('('); at != std::string_view::npos; at = css.find('(', at + 1)) {
    if (WordBefore(css, at, "url")) return true;
  }
  for (std::size_t at = css.find('@'); at != std::string_view::npos; at = css.find('@', at + 1)) {
    if (at + 7 <= css.size() && WordBefore(css, at + 7, "import")) return true;
  }
  return false;
}

}  // namespace

std::vector<CssReference> CssReferences(std::string_view css) {
  if (!MayHoldReferences(css)) return {};
  return CssReader(css).Read();
}

}  // namespace veltrane
