// The markup declarations of the HTML tokenizer: 13.2.5.41 Bogus comment state to
// 13.2.5.68 Bogus DOCTYPE state.
#include <cstring>

#include "html5/html_tokenizer.h"
#include "html5/html_tokenizer_bytes.h"

namespace veltrane {
namespace {

using namespace html_bytes;

// The comment state copies everything up to one of these in one run: "<" and "-" may start a
// change of state, CR has to become LF, and NUL has to become U+FFFD.
const ByteSet kCommentBytes{'<', '-', '\r', '\0'};

// Gives the position of `c`, or the page's size when there is none. Callers test for that size,
// because there is then no ">" to step over.
std::size_t Find(std::string_view page, std::size_t at, char c) {
  if (at >= page.size()) return page.size();
  const void* found = std::memchr(page.data() + at, c, page.size() - at);
  return found == nullptr ? page.size()
                          : static_cast<std::size_t>(static_cast<const char*>(found) - page.data());
}

}  // namespace

// 13.2.5.42 Markup declaration open state, after "<!".
HtmlTokenKind HtmlTokenizer::ReadMarkupDeclaration() {
  // Here at_ is on the "<", so the token's offset is that of "<!" and not of the text behind it.
  token_offset_ = at_;
  const std::size_t at = at_ + 2;
  // substr stops at the end of the page, so a short rest such as "-" fails each comparison instead
  // of being read past its end.
  if (page_.substr(at, 2) == "--") return ReadComment(at + 2);
  if (EqualsIgnoringAsciiCase(page_.substr(at, 7), "doctype")) return ReadDoctype(at + 7);
  if (page_.substr(at, 7) == "[CDATA[") {
    if (foreign_content_) {
      // ReadCdataSection takes no position, so the state and at_ must be set before the call.
      state_ = State::CdataSection;
      at_ = at + 7;
      return ReadCdataSection();
    }
    Error("cdata-in-html-content", at + 6);
    // `at` is still just after "<!", so "<![CDATA[x]]>" becomes a comment with the text
    // "[CDATA[x]]".
    return ReadBogusComment(at);
  }
  Error("incorrectly-opened-comment", at);
  return ReadBogusComment(at);
}

// 13.2.5.41 Bogus comment state: the text from `at` to the next ">".
HtmlTokenKind HtmlTokenizer::ReadBogusComment(std::size_t at) {
  const std::size_t end = Find(page_, at, '>');
  comment_.clear();
  // AppendNormalized also reports the NULs, so it runs for the errors even when comments are not
  // kept. With neither wanted, the token goes out with an empty text.
  if (keep_comments_ || errors_ != nullptr) AppendNormalized(page_, at, end, comment_, errors_);
  return EmitComment(end == page_.size() ? end : end + 1);
}

// Ends both kinds of comment. `next` is the first byte after the token, where reading goes on in
// the data state.
HtmlTokenKind HtmlTokenizer::EmitComment(std::size_t next) {
  kind_ = HtmlTokenKind::Comment;
  text_ = comment_;
  at_ = next;
  state_ = State::Data;
  return kind_;
}

// 13.2.5.43 Comment start state to 13.2.5.52 Comment end bang state, from just
// after "<!--".
HtmlTokenKind HtmlTokenizer::ReadComment(std::size_t at) {
  // Dashes that may belong to the closing "-->" are held back by the state and not yet in
  // comment_: one in StartDash, BangDash and EndDash, two in BangDashDash and End, and "--!" in
  // EndBang. A state that finds they were text must append them before it moves on.
  enum class In {
    Start,
    StartDash,
    Comment,
    LessThan,
    Bang,
    BangDash,
    BangDashDash,
    EndDash,
    End,
    EndBang
  };
  In in = In::Start;
  comment_.clear();
  const std::size_t size = page_.size();
  // The states run the same way when comments are not kept, since they are what finds the
  // comment's end. Just the copying is left out.
  const auto append = [this](std::string_view text) {
    if (keep_comments_) comment_.append(text);
  };
  // In the switch, `continue` reads the same byte again in the new state, while `break` goes on to
  // `at += length` and takes it.
  for (;;) {
    if (at == size) {
      // Dashes still held back are dropped here: "<!--a--" at the end of the page gives "a".
      Error("eof-in-comment", at);
      return EmitComment(at);
    }
    if (in == In::Comment) {
      const std::size_t stop = FindFirstOf(page_, kCommentBytes, at);
      append(page_.substr(at, stop - at));
      at = stop;
      // Back to the top of the loop, where the end of the page is handled, as there is no byte
      // left to read.
      if (at == size) continue;
    }
    char c = page_[at];
    std::size_t length = 1;
    if (c == '\r') c = '\n', length = LineEndLength(page_, at);
    switch (in) {
      case In::Start:
        if (c == '-') {
          in = In::StartDash;
        } else if (c == '>') {
          Error("abrupt-closing-of-empty-comment", at);
          return EmitComment(at + 1);
        } else {
          in = In::Comment;
          continue;
        }
        break;
      case In::StartDash:
        if (c == '-') {
          in = In::End;
        } else if (c == '>') {
          Error("abrupt-closing-of-empty-comment", at);
          return EmitComment(at + 1);
        } else {
          // The held dash was text: "<!---a-->" gives "-a".
          append("-");
          in = In::Comment;
          continue;
        }
        break;
      case In::Comment:
        if (c == '<') {
          // "<" is text whatever follows, so it is appended at once. The states after it serve to
          // notice a nested "<!--".
          append("<");
          in = In::LessThan;
        } else if (c == '-') {
          in = In::EndDash;
        } else if (c == '\0') {
          Error("unexpected-null-character", at);
          append(kReplacement);
        } else {
          // What gets here is the LF made from a CR, as the scan above stops at no other byte that
          // the branches before this one leave.
          append(std::string_view(&c, 1));
        }
        break;
      case In::LessThan:
        if (c == '!') {
          append("!");
          in = In::Bang;
        } else if (c == '<') {
          append("<");
        } else {
          in = In::Comment;
          continue;
        }
        break;
      case In::Bang:
        if (c != '-') {
          in = In::Comment;
          continue;
        }
        in = In::BangDash;
        break;
      case In::BangDash:
        if (c != '-') {
          in = In::EndDash;
          // EndDash holds one dash too. It sees that this byte is no dash, appends the held one
          // and returns to the comment state.
          continue;
        }
        in = In::BangDashDash;
        break;
      case In::BangDashDash:
        // "<!--a<!-->" closes without this error and gives "a<!", while "<!--a<!--b-->" reports it
        // at the "b" and gives "a<!--b".
        if (c != '>') Error("nested-comment", at);
        in = In::End;
        continue;
      case In::EndDash:
        if (c != '-') {
          append("-");
          in = In::Comment;
          continue;
        }
        in = In::End;
        break;
      case In::End:
        if (c == '>') return EmitComment(at + 1);
        if (c == '!') {
          in = In::EndBang;
        } else if (c == '-') {
          // Of three dashes the first is text and the last two stay held, so "<!--a--->" gives
          // "a-".
          append("-");
        } else {
          append("--");
          in = In::Comment;
          continue;
        }
        break;
      case In::EndBang:
        if (c == '-') {
          // "--!" was text after all, but the new dash may start another close, so it is held in
          // EndDash.
          append("--!");
          in = In::EndDash;
        } else if (c == '>') {
          Error("incorrectly-closed-comment", at);
          return EmitComment(at + 1);
        } else {
          append("--!");
          in = In::Comment;
          continue;
        }
        break;
    }
    at += length;
  }
}

// The name, identifiers and flags stay in the members as the reading methods left them. This sets
// just the kind, the position and the state.
HtmlTokenKind HtmlTokenizer::EmitDoctype(std::size_t next) {
  kind_ = HtmlTokenKind::Doctype;
  at_ = next;
  state_ = State::Data;
  return kind_;
}

// What was read of the name and identifiers before the page ended is kept, with force-quirks set.
HtmlTokenKind HtmlTokenizer::EofInDoctype() {
  Error("eof-in-doctype", page_.size());
  force_quirks_ = true;
  return EmitDoctype(page_.size());
}

// 13.2.5.53 DOCTYPE state to 13.2.5.56 After DOCTYPE name state, from just after
// "<!DOCTYPE".
HtmlTokenKind HtmlTokenizer::ReadDoctype(std::size_t at) {
  doctype_name_.clear();
  public_id_.clear();
  system_id_.clear();
  // The has_ flags tell a missing identifier from an empty one: PUBLIC "" sets has_public_id_ and
  // leaves public_id_ empty.
  has_doctype_name_ = has_public_id_ = has_system_id_ = force_quirks_ = false;
  const std::size_t size = page_.size();
  if (at == size) return EofInDoctype();
  if (IsSpace(static_cast<unsigned char>(page_[at]))) {
    ++at;
  } else if (page_[at] != '>') {
    // Only an error: "<!DOCTYPEhtml>" still gets the name "html". A ">" is left out because it is
    // reported below as a missing name.
    Error("missing-whitespace-before-doctype-name", at);
  }
  // 13.2.5.54 Before DOCTYPE name state.
  while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
  if (at == size) return EofInDoctype();
  if (page_[at] == '>') {
    Error("missing-doctype-name", at);
    force_quirks_ = true;
    return EmitDoctype(at + 1);
  }
  // 13.2.5.55 DOCTYPE name state.
  has_doctype_name_ = true;
  // The first byte is neither white space nor ">", so the name gets at least one character.
  for (; at < size; ++at) {
    const auto c = static_cast<unsigned char>(page_[at]);
    if (IsSpace(c) || c == '>') break;
    if (c == '\0') {
      Error("unexpected-null-character", at);
      doctype_name_.append(kReplacement);
    } else {
      doctype_name_.push_back(AsciiLower(c));
    }
  }
  // 13.2.5.56 After DOCTYPE name state.
  while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
  if (at == size) return EofInDoctype();
  if (page_[at] == '>') return EmitDoctype(at + 1);
  if (EqualsIgnoringAsciiCase(page_.substr(at, 6), "public")) return ReadDoctypeIds(at + 6, true);
  if (EqualsIgnoringAsciiCase(page_.substr(at, 6), "system")) return ReadDoctypeIds(at + 6, false);
  Error("invalid-character-sequence-after-doctype-name", at);
  force_quirks_ = true;
  return ReadBogusDoctype(at);
}

// 13.2.5.57 After DOCTYPE public keyword state to 13.2.5.67 After DOCTYPE system
// identifier state, from just after PUBLIC (`is_public`) or SYSTEM.
HtmlTokenKind HtmlTokenizer::ReadDoctypeIds(std::size_t at, bool is_public) {
  const std::size_t size = page_.size();
  // 13.2.5.57 After DOCTYPE public keyword state, 13.2.5.63 After DOCTYPE system
  // keyword state, and the states before the identifier, 13.2.5.58 and 13.2.5.64.
  if (at == size) return EofInDoctype();
  char c = page_[at];
  if (IsSpace(static_cast<unsigned char>(c))) {
    while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
    if (at == size) return EofInDoctype();
    c = page_[at];
    if (c != '"' && c != '\'') {
      if (c == '>') {
        Error(is_public ? "missing-doctype-public-identifier" : "missing-doctype-system-identifier",
              at);
        force_quirks_ = true;
        return EmitDoctype(at + 1);
      }
      Error(is_public ? "missing-quote-before-doctype-public-identifier"
                      : "missing-quote-before-doctype-system-identifier",
            at);
      force_quirks_ = true;
      return ReadBogusDoctype(at);
    }
  } else if (c == '"' || c == '\'') {
    Error(is_public ? "missing-whitespace-after-doctype-public-keyword"
                    : "missing-whitespace-after-doctype-system-keyword",
          at);
  } else if (c == '>') {
    Error(is_public ? "missing-doctype-public-identifier" : "missing-doctype-system-identifier",
          at);
    force_quirks_ = true;
    return EmitDoctype(at + 1);
  } else {
    Error(is_public ? "missing-quote-before-doctype-public-identifier"
                    : "missing-quote-before-doctype-system-identifier",
          at);
    force_quirks_ = true;
    return ReadBogusDoctype(at);
  }
  // From here on page_[at] is an opening quote, which ReadDoctypeId relies on. After SYSTEM the
  // public part is skipped and the quote opens the system identifier.
  if (is_public) {
    has_public_id_ = true;
    // False means that the DOCTYPE is over, with the error and force-quirks already recorded and
    // at_ past its end.
    if (!ReadDoctypeId(at, public_id_, "abrupt-doctype-public-identifier")) return EmitDoctype(at_);
    at = at_;
    // 13.2.5.61 After DOCTYPE public identifier state and 13.2.5.62 Between DOCTYPE
    // public and system identifiers state.
    if (at == size) return EofInDoctype();
    c = page_[at];
    // Noted before the white space is skipped, since it matters only if a second quote follows. A
    // ">" here is a valid end with a public identifier alone.
    const bool space = IsSpace(static_cast<unsigned char>(c));
    while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
    if (at == size) return EofInDoctype();
    c = page_[at];
    if (c == '>') return EmitDoctype(at + 1);
    if (c != '"' && c != '\'') {
      Error("missing-quote-before-doctype-system-identifier", at);
      force_quirks_ = true;
      return ReadBogusDoctype(at);
    }
    if (!space) Error("missing-whitespace-between-doctype-public-and-system-identifiers", at);
  }
  has_system_id_ = true;
  if (!ReadDoctypeId(at, system_id_, "abrupt-doctype-system-identifier")) return EmitDoctype(at_);
  at = at_;
  // 13.2.5.67 After DOCTYPE system identifier state.
  while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
  if (at == size) return EofInDoctype();
  if (page_[at] == '>') return EmitDoctype(at + 1);
  // Unlike the errors before it, this one leaves force_quirks_ alone, as both the identifier and
  // its closing quote were read.
  Error("unexpected-character-after-doctype-system-identifier", at);
  return ReadBogusDoctype(at);
}

// 13.2.5.59, 13.2.5.60, 13.2.5.65 and 13.2.5.66, the DOCTYPE identifier states, at
// the identifier's opening quote. True with at_ just past its closing quote; false
// when the DOCTYPE ended (force-quirks) with at_ past its end.
bool HtmlTokenizer::ReadDoctypeId(std::size_t at, std::string& id, const char* abrupt) {
  const char quote = page_[at];
  const std::size_t begin = at + 1;
  const std::size_t size = page_.size();
  std::size_t end = begin;
  while (end < size && page_[end] != quote && page_[end] != '>') ++end;
  // The text is kept even when the identifier is cut short: for PUBLIC "a> the identifier is "a",
  // force-quirks is set and at_ ends up past the ">".
  AppendNormalized(page_, begin, end, id, errors_);
  if (end == size || page_[end] == '>') force_quirks_ = true;
  if (end == size) {
    Error("eof-in-doctype", end);
    at_ = size;
    return false;
  }
  if (page_[end] == '>') Error(abrupt, end);
  at_ = end + 1;
  return page_[end] == quote;
}

// 13.2.5.68 Bogus DOCTYPE state: the rest up to ">" is ignored.
HtmlTokenKind HtmlTokenizer::ReadBogusDoctype(std::size_t at) {
  const std::size_t end = Find(page_, at, '>');
  // The skipped text goes nowhere, so it is walked byte by byte only when errors are collected.
  if (errors_ != nullptr) {
    for (std::size_t i = at; i < end; ++i) {
      if (page_[i] == '\0') Error("unexpected-null-character", i);
    }
  }
  return EmitDoctype(end == page_.size() ? end : end + 1);
}

}  // namespace veltrane
