#include "html5/meta_refresh.h"

#include "model/ascii.h"

namespace veltrane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class ContentReader {
 public:
  explicit ContentReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Next() const { return AtEnd() ? '\0' : text_[at_]; }
  void Advance() { ++at_; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
  }
  // Takes the next character when it is `lower` or its capital.
  bool TakeLetter(char lower) {
    if (AtEnd() || AsciiLower(text_[at_]) != lower) return false;
    ++at_;
    return true;
  }
  std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Skips the time; false when there is none (as the shared declarative refresh steps
// read it: digits, then dots and digits).
bool SkipTime(ContentReader& in) {
  in.SkipBlanks();
  bool digits = false;
  while (IsDigit(in.Next())) {
    in.Advance();
    digits = true;
  }
  if (!digits && in.Next() != '.') return false;
  while (IsDigit(in.Next()) || in.Next() == '.') in.Advance();
  return true;
}

// Takes "url =" off the front. False when the text starts with "u" but no "url=":
// then all of it, "u" included, is the URL as it stands, without quotes removed.
bool SkipUrlEquals(ContentReader& in) {
  if (!in.TakeLetter('u')) return true;
  if (!in.TakeLetter('r') || !in.TakeLetter('l')) return false;
  in.SkipBlanks();
  if (in.Next() != '=') return false;
  in.Advance();
  in.SkipBlanks();
  return true;
}

}  // namespace

std::string RefreshTarget(std::string_view content) {
  ContentReader in(content);
  if (!SkipTime(in) || in.AtEnd()) return {};
  if (in.Next() != ';' && in.Next() != ',' && !IsBlank(in.Next())) return {};
  in.SkipBlanks();
  if (in.Next() == ';' || in.Next() == ',') in.Advance();
  in.SkipBlanks();
  if (in.AtEnd()) return {};
  const std::string_view whole = in.Rest();
  if (!SkipUrlEquals(in)) return std::string(whole);
  std::string_view rest = in.Rest();
  if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
    const char quote = rest[0];
    rest.remove_prefix(1);
    rest = rest.substr(0, rest.find(quote));
  }
  return std::string(rest);
}

}  // namespace veltrane
