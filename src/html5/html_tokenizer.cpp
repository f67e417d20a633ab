#include "html5/html_tokenizer.h"

#include <cstring>

#include "html5/html_character_reference.h"
#include "html5/html_tokenizer_bytes.h"

namespace veltrane {

namespace {

using namespace html_bytes;

const ByteSet kDataBytes{'<', '&', '\r', '\0'};
const ByteSet kRcdataBytes{'<', '&', '\r', '\0'};
const ByteSet kRawtextBytes{'<', '\r', '\0'};
const ByteSet kEscapedBytes{'<', '-', '\r', '\0'};
const ByteSet kCdataBytes{']', '\r'};
const ByteSet kLessThan{'<'};
const ByteSet& kPlaintextBytes = kLineEndOrNul;

}  // namespace

HtmlTokenizer::HtmlTokenizer(std::string_view page) : page_(page), state_(State::Data) {}

void HtmlTokenizer::SwitchTo(HtmlTextState state) {
  switch (state) {
    case HtmlTextState::Data:
      state_ = State::Data;
      return;
    case HtmlTextState::Rcdata:
      state_ = State::Rcdata;
      return;
    case HtmlTextState::Rawtext:
      state_ = State::Rawtext;
      return;
    case HtmlTextState::ScriptData:
      state_ = State::ScriptData;
      return;
    case HtmlTextState::Plaintext:
      state_ = State::Plaintext;
      return;
    case HtmlTextState::CdataSection:
      state_ = State::CdataSection;
      return;
  }
}

const HtmlAttribute* HtmlTokenizer::Attribute(std::string_view lower_name) const {
  for (const HtmlAttribute& attribute : attributes_) {
    const std::string_view name = attribute.Name;
    if (name.size() == lower_name.size() && !name.empty() && name[0] == lower_name[0] &&
        name == lower_name) {
      return &attribute;
    }
  }
  return nullptr;
}

void HtmlTokenizer::Error(const char* code, std::size_t offset) {
  if (errors_ != nullptr) errors_->push_back({code, offset});
}

HtmlTokenKind HtmlTokenizer::EmitText(std::size_t begin, std::size_t end) {
  kind_ = HtmlTokenKind::Characters;
  token_offset_ = begin;
  text_ = page_.substr(begin, end - begin);
  at_ = end;
  return kind_;
}

HtmlTokenKind HtmlTokenizer::EmitPiece(const char* text, std::size_t length, std::size_t next) {
  kind_ = HtmlTokenKind::Characters;
  token_offset_ = at_;
  std::memcpy(piece_, text, length);
  text_ = std::string_view(piece_, length);
  at_ = next;
  return kind_;
}

HtmlTokenKind HtmlTokenizer::EndOfFile() {
  kind_ = HtmlTokenKind::EndOfFile;
  token_offset_ = page_.size();
  text_ = std::string_view();
  at_ = page_.size();
  state_ = State::Ended;
  return kind_;
}

HtmlTokenKind HtmlTokenizer::Next() {
  // A step that reads markup giving no token ("</>", an empty CDATA section) says
  // so, and the next step follows here: no recursion, however many there are.
  HtmlTokenKind kind = kNoToken;
  while (kind == kNoToken) kind = Step();
  return kind;
}

HtmlTokenKind HtmlTokenizer::Step() {
  switch (state_) {
    case State::Data:
      return ReadData();
    case State::Rcdata:
      return ReadRawText(true);
    case State::Rawtext:
      return ReadRawText(false);
    case State::Plaintext:
      return ReadPlaintext();
    case State::CdataSection:
      return ReadCdataSection();
    case State::Ended:
      return EndOfFile();
    default:
      return ReadScriptData();
  }
}

// 13.2.5.1 Data state, with 13.2.5.6 Tag open state and 13.2.5.7 End tag open state
// read ahead at each "<", so that a "<" that opens nothing stays in the text.
HtmlTokenKind HtmlTokenizer::ReadData() {
  const std::size_t begin = at_;
  std::size_t at = at_;
  const bool keep = KeepsText();
  for (;;) {
    at = keep ? FindFirstOf(page_, kDataBytes, at) : FindByteSoon(page_, '<', at);
    if (at == page_.size()) return keep && at > begin ? EmitText(begin, at) : EndOfFile();
    const char c = page_[at];
    if (c == '\0') {
      // Handed on as U+0000 itself.
      Error("unexpected-null-character", at);
      ++at;
      continue;
    }
    if (c == '&' || c == '\r') {
      if (at > begin) return EmitText(begin, at);
      if (c == '\r') return EmitPiece("\n", 1, at + LineEndLength(page_, at));
      const CharacterReference reference =
          ReadCharacterReference(page_.substr(at + 1), false, at + 1, errors_);
      if (reference.Length == 0) {
        ++at;
        continue;
      }
      return EmitPiece(reference.Utf8, reference.Utf8Length, at + 1 + reference.Length);
    }
    // 13.2.5.6 Tag open state.
    const std::size_t next = at + 1;
    if (next == page_.size()) {
      Error("eof-before-tag-name", next);
      ++at;
      continue;
    }
    const auto n = static_cast<unsigned char>(page_[next]);
    if (!IsAsciiLetter(n) && n != '/' && n != '!' && n != '?') {
      Error("invalid-first-character-of-tag-name", next);
      ++at;
      continue;
    }
    if (n == '/' && next + 1 == page_.size()) {
      Error("eof-before-tag-name", next + 1);
      at += 2;
      continue;
    }
    if (keep && at > begin) return EmitText(begin, at);
    at_ = at;
    return ReadLessThan();
  }
}

// A "<" in the data state that opens a tag, a comment or a doctype.
HtmlTokenKind HtmlTokenizer::ReadLessThan() {
  const std::size_t at = at_;
  const auto n = static_cast<unsigned char>(page_[at + 1]);
  if (IsAsciiLetter(n)) return ReadTag(false, at + 1) ? kind_ : EndOfFile();
  if (n == '!') return ReadMarkupDeclaration();
  if (n == '/') return ReadEndTagOpen();
  Error("unexpected-question-mark-instead-of-tag-name", at + 1);
  token_offset_ = at;
  return ReadBogusComment(at + 1);
}

// 13.2.5.7 End tag open state, after "</" (which the page does not end with).
HtmlTokenKind HtmlTokenizer::ReadEndTagOpen() {
  const std::size_t at = at_ + 2;
  const auto c = static_cast<unsigned char>(page_[at]);
  if (IsAsciiLetter(c)) return ReadTag(true, at) ? kind_ : EndOfFile();
  token_offset_ = at_;
  if (c == '>') {
    Error("missing-end-tag-name", at);
    at_ = at + 1;
    return kNoToken;
  }
  Error("invalid-first-character-of-tag-name", at);
  return ReadBogusComment(at);
}

// Where the name of an end tag that ends the RCDATA, RAWTEXT or script data ends,
// for a "<" at `lt`; 0 when none starts there. 13.2.5.9 to 13.2.5.17 and 13.2.5.23
// to 13.2.5.25: "</", the name of the last start tag in any letter case, then white
// space, "/" or ">".
std::size_t HtmlTokenizer::EndTagAhead(std::size_t lt) const {
  const std::size_t name = lt + 2;
  if (name >= page_.size() || page_[lt + 1] != '/') return 0;
  std::size_t end = name;
  while (end < page_.size() && IsAsciiLetter(page_[end])) ++end;
  if (end == name || end == page_.size()) return 0;
  const auto after = static_cast<unsigned char>(page_[end]);
  if (!IsSpace(after) && after != '/' && after != '>') return 0;
  return IsAppropriateEndTag(name, end) ? end : 0;
}

bool HtmlTokenizer::IsAppropriateEndTag(std::size_t name_begin, std::size_t name_end) const {
  return !last_start_name_.empty() &&
         EqualsIgnoringAsciiCase(page_.substr(name_begin, name_end - name_begin), last_start_name_);
}

// 13.2.5.2 RCDATA state (`references`) and 13.2.5.3 RAWTEXT state, with their
// less-than sign, end tag open and end tag name states read ahead at each "<".
HtmlTokenKind HtmlTokenizer::ReadRawText(bool references) {
  const std::size_t begin = at_;
  std::size_t at = at_;
  const bool keep = KeepsText() || !references;
  const ByteSet& special = !keep ? kLessThan : references ? kRcdataBytes : kRawtextBytes;
  for (;;) {
    at = FindFirstOf(page_, special, at);
    if (at == page_.size()) return keep && at > begin ? EmitText(begin, at) : EndOfFile();
    const char c = page_[at];
    if (c == '<') {
      if (EndTagAhead(at) == 0) {
        ++at;
        continue;
      }
      if (keep && at > begin) return EmitText(begin, at);
      return ReadTag(true, at + 2) ? kind_ : EndOfFile();
    }
    if (at > begin) return EmitText(begin, at);
    if (c == '\r') return EmitPiece("\n", 1, at + LineEndLength(page_, at));
    if (c == '\0') {
      Error("unexpected-null-character", at);
      return EmitPiece(kReplacement, 3, at + 1);
    }
    const CharacterReference reference =
        ReadCharacterReference(page_.substr(at + 1), false, at + 1, errors_);
    if (reference.Length == 0) {
      ++at;
      continue;
    }
    return EmitPiece(reference.Utf8, reference.Utf8Length, at + 1 + reference.Length);
  }
}

// 13.2.5.5 PLAINTEXT state.
HtmlTokenKind HtmlTokenizer::ReadPlaintext() {
  const std::size_t begin = at_;
  const std::size_t at = FindFirstOf(page_, kPlaintextBytes, at_);
  if (at > begin) return EmitText(begin, at);
  if (at == page_.size()) return EndOfFile();
  if (page_[at] == '\r') return EmitPiece("\n", 1, at + LineEndLength(page_, at));
  Error("unexpected-null-character", at);
  return EmitPiece(kReplacement, 3, at + 1);
}

// 13.2.5.69 CDATA section state, 13.2.5.70 CDATA section bracket state and 13.2.5.71
// CDATA section end state: the text up to "]]>".
HtmlTokenKind HtmlTokenizer::ReadCdataSection() {
  const std::size_t begin = at_;
  std::size_t at = at_;
  for (;;) {
    at = FindFirstOf(page_, kCdataBytes, at);
    if (at == page_.size()) {
      if (at > begin) return EmitText(begin, at);
      Error("eof-in-cdata", at);
      return EndOfFile();
    }
    if (page_[at] == '\r') {
      if (at > begin) return EmitText(begin, at);
      return EmitPiece("\n", 1, at + LineEndLength(page_, at));
    }
    if (page_.substr(at, 3) != "]]>") {
      ++at;
      continue;
    }
    if (at > begin) return EmitText(begin, at);
    at_ = at + 3;
    state_ = State::Data;
    return kNoToken;
  }
}

// 13.2.5.4 Script data state and 13.2.5.15 to 13.2.5.31, the states of script data
// that looks like an HTML comment ("<!--"), escaped or double escaped ("<script>"
// inside it). Each byte but a NUL and a CR is text as it stands.
HtmlTokenKind HtmlTokenizer::ReadScriptData() {
  const std::size_t begin = at_;
  std::size_t at = at_;
  const std::size_t size = page_.size();
  for (;;) {
    if (state_ == State::ScriptData) at = FindFirstOf(page_, kRawtextBytes, at);
    if (state_ == State::ScriptDataEscaped || state_ == State::ScriptDataDoubleEscaped) {
      at = FindFirstOf(page_, kEscapedBytes, at);
    }
    if (at == size) {
      if (at > begin) return EmitText(begin, at);
      if (state_ != State::ScriptData) Error("eof-in-script-html-comment-like-text", at);
      return EndOfFile();
    }
    const char c = page_[at];
    if (c == '\r' || c == '\0') {
      if (at > begin) return EmitText(begin, at);
      // Anything else: a dash state goes back to its escaped state.
      if (state_ == State::ScriptDataEscapedDash || state_ == State::ScriptDataEscapedDashDash) {
        state_ = State::ScriptDataEscaped;
      }
      if (state_ == State::ScriptDataDoubleEscapedDash ||
          state_ == State::ScriptDataDoubleEscapedDashDash) {
        state_ = State::ScriptDataDoubleEscaped;
      }
      if (c == '\r') return EmitPiece("\n", 1, at + LineEndLength(page_, at));
      Error("unexpected-null-character", at);
      return EmitPiece(kReplacement, 3, at + 1);
    }
    switch (state_) {
      case State::ScriptData:
        // 13.2.5.15 Script data less-than sign state.
        if (EndTagAhead(at) != 0) {
          if (at > begin) return EmitText(begin, at);
          return ReadTag(true, at + 2) ? kind_ : EndOfFile();
        }
        // 13.2.5.18 Script data escape start state and 13.2.5.19 its dash state.
        if (page_.substr(at, 4) == "<!--") {
          state_ = State::ScriptDataEscapedDashDash;
          at += 4;
          continue;
        }
        ++at;
        continue;
      case State::ScriptDataEscaped:
        // 13.2.5.20 Script data escaped state.
        if (c == '-') {
          state_ = State::ScriptDataEscapedDash;
          ++at;
          continue;
        }
        // 13.2.5.23 Script data escaped less-than sign state.
        if (EndTagAhead(at) != 0) {
          if (at > begin) return EmitText(begin, at);
          return ReadTag(true, at + 2) ? kind_ : EndOfFile();
        }
        ++at;
        // 13.2.5.26 Script data double escape start state.
        if (at < size && IsAsciiLetter(page_[at])) {
          std::size_t end = at;
          while (end < size && IsAsciiLetter(page_[end])) ++end;
          if (end < size && EqualsIgnoringAsciiCase(page_.substr(at, end - at), "script")) {
            const auto after = static_cast<unsigned char>(page_[end]);
            if (IsSpace(after) || after == '/' || after == '>') {
              state_ = State::ScriptDataDoubleEscaped;
            }
          }
          at = end;
        }
        continue;
      case State::ScriptDataEscapedDash:
      case State::ScriptDataEscapedDashDash:
        // 13.2.5.21 Script data escaped dash state, 13.2.5.22 its dash dash state.
        if (c == '-') {
          state_ = State::ScriptDataEscapedDashDash;
          ++at;
          continue;
        }
        if (c == '>' && state_ == State::ScriptDataEscapedDashDash) {
          state_ = State::ScriptData;
          ++at;
          continue;
        }
        state_ = State::ScriptDataEscaped;
        if (c != '<') ++at;
        continue;
      case State::ScriptDataDoubleEscaped:
        // 13.2.5.27 Script data double escaped state.
        if (c == '-') {
          state_ = State::ScriptDataDoubleEscapedDash;
          ++at;
          continue;
        }
        // 13.2.5.30 Script data double escaped less-than sign state and 13.2.5.31
        // Script data double escape end state.
        ++at;
        if (at < size && page_[at] == '/') {
          ++at;
          std::size_t end = at;
          while (end < size && IsAsciiLetter(page_[end])) ++end;
          if (end < size && EqualsIgnoringAsciiCase(page_.substr(at, end - at), "script")) {
            const auto after = static_cast<unsigned char>(page_[end]);
            if (IsSpace(after) || after == '/' || after == '>') state_ = State::ScriptDataEscaped;
          }
          at = end;
        }
        continue;
      default:
        // 13.2.5.28 Script data double escaped dash state, 13.2.5.29 its dash dash
        // state.
        if (c == '-') {
          state_ = State::ScriptDataDoubleEscapedDashDash;
          ++at;
          continue;
        }
        if (c == '>' && state_ == State::ScriptDataDoubleEscapedDashDash) {
          state_ = State::ScriptData;
          ++at;
          continue;
        }
        state_ = State::ScriptDataDoubleEscaped;
        if (c != '<') ++at;
        continue;
    }
  }
}

// 13.2.5.8 Tag name state: the name from `at` to white space, "/" or ">", lowered.
// Returns where it ends.
std::size_t HtmlTokenizer::ReadTagName(std::size_t at) {
  const std::size_t begin = at;
  bool plain = true;
  while (at < page_.size() && kPlainNameBytes.Bytes[static_cast<unsigned char>(page_[at])]) ++at;
  for (; at < page_.size(); ++at) {
    const auto c = static_cast<unsigned char>(page_[at]);
    if (IsSpace(c) || c == '/' || c == '>') break;
    if (IsAsciiUpper(c) || c == '\0') plain = false;
  }
  if (plain) {
    tag_name_ = page_.substr(begin, at - begin);
    return at;
  }
  name_buffer_.clear();
  for (std::size_t i = begin; i < at; ++i) {
    const auto c = static_cast<unsigned char>(page_[i]);
    if (c == '\0') {
      Error("unexpected-null-character", i);
      name_buffer_.append(kReplacement);
    } else {
      name_buffer_.push_back(AsciiLower(c));
    }
  }
  tag_name_ = name_buffer_;
  return at;
}

}  // namespace veltrane
