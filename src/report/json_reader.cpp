/*
 * Reads JSON from a text in memory by moving one position forward, without building a tree. The
 * caller opens an object or array, loops on NextMember or NextElement, and reads or skips exactly
 * one value per turn. first_ tells whether the next element needs a comma before it; one flag
 * serves all levels, because closing a container sets it to false for the one around it. The first
 * failure is kept and makes later reads return false.
 */
#include "report/json_reader.h"

#include <vector>

#include "model/ascii.h"

namespace veltrane {
namespace {

constexpr int kMaxNesting = 10000;

// Turns the UTF-8 of characters U+0000..U+00FF back into one byte each; false
// when a character above U+00FF is met.
bool Latin1Bytes(const std::string& utf8, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
      // U+0080 to U+00FF take two bytes in UTF-8, led by 0xc2 or 0xc3: for 0xc3 0xa9 this gives
      // 0xc0 | 0x29 = 0xe9.
      bytes.push_back(static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3f)));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void JsonReader::SkipBlanks() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' ||
                                 text_[pos_] == '\t')) {
    ++pos_;
  }
}

// Keeps only the first message with its position, as later ones would be mere results of it.
// Returns false so that callers can return the call itself.
bool JsonReader::Fail(const char* what) {
  if (!failed_) {
    failed_ = true;
    error_ = std::string(what) + " at byte " + std::to_string(pos_);
  }
  return false;
}

bool JsonReader::Expect(char c) {
  if (failed_) return false;
  SkipBlanks();
  if (pos_ >= text_.size() || text_[pos_] != c) return Fail("unexpected text");
  ++pos_;
  return true;
}

bool JsonReader::BeginObject() {
  if (!Expect('{')) return false;
  first_ = true;
  return true;
}

bool JsonReader::BeginArray() {
  if (!Expect('[')) return false;
  first_ = true;
  return true;
}

bool JsonReader::NextElement() {
  if (failed_) return false;
  SkipBlanks();
  if (pos_ < text_.size() && text_[pos_] == ']') {
    ++pos_;
    // The container that has just ended was itself an element of the one around it, whose next
    // element therefore needs a comma.
    first_ = false;
    return false;
  }
  if (!first_ && !Expect(',')) return false;
  first_ = false;
  return true;
}

// False means either the end of the object or a failure. On true the position is just past the
// colon, and the caller must take the value before the next call.
bool JsonReader::NextMember(std::string& key) {
  if (failed_) return false;
  SkipBlanks();
  if (pos_ < text_.size() && text_[pos_] == '}') {
    ++pos_;
    first_ = false;
    return false;
  }
  if (!first_ && !Expect(',')) return false;
  first_ = false;
  return ReadString(key) && Expect(':');
}

bool JsonReader::ReadHex4(unsigned& code) {
  if (pos_ + 4 > text_.size()) return Fail("cut \\u escape");
  code = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexDigitValue(text_[pos_++]);
    if (digit < 0) return Fail("bad \\u escape");
    code = (code << 4) | static_cast<unsigned>(digit);
  }
  return true;
}

bool JsonReader::ReadString(std::string& out) {
  out.clear();
  if (!Expect('"')) return false;
  while (pos_ < text_.size()) {
    char c = text_[pos_++];
    if (c == '"') return true;
    if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (pos_ >= text_.size()) break;
    char e = text_[pos_++];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out.push_back(e);
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u': {
        unsigned code;
        if (!ReadHex4(code)) return false;
        if (code >= 0xd800 && code <= 0xdbff && text_.substr(pos_, 2) == "\\u") {
          std::size_t keep = pos_;
          pos_ += 2;
          unsigned low;
          if (!ReadHex4(low)) return false;
          if (low >= 0xdc00 && low <= 0xdfff) {
            // Joins the two halves of a surrogate pair: 0xd83d and 0xde00 give 0x10000 + 0xf400 +
            // 0x200 = 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
          } else {
            // Not a pair: go back, so that the second escape is read as a character of its own.
            pos_ = keep;
          }
        }
        // A half left alone has no valid UTF-8 form and is replaced by U+FFFD.
        if (code >= 0xd800 && code <= 0xdfff) code = 0xfffd;
        AppendUtf8(out, code);
        break;
      }
      default:
        return Fail("bad escape");
    }
  }
  return Fail("unterminated string");
}

// Takes a plain string or an object whose "bytes" member holds one character per byte; its other
// members are skipped.
bool JsonReader::ReadText(std::string& bytes) {
  if (failed_) return false;
  SkipBlanks();
  if (pos_ < text_.size() && text_[pos_] == '"') return ReadString(bytes);
  if (!BeginObject()) return false;
  std::string key;
  std::string chars;
  bool have = false;
  while (NextMember(key)) {
    if (key == "bytes") {
      if (!ReadString(chars)) return false;
      have = true;
    } else if (!Skip()) {
      return false;
    }
  }
  // The loop ends both at the closing brace and on a failure, and only the flag tells them apart.
  if (failed_) return false;
  if (!have || !Latin1Bytes(chars, bytes)) return Fail("text object without bytes");
  return true;
}

// Finds the extent of a number by its characters alone, as the value is thrown away. Skip also
// comes here for a character that starts no other value, and the empty run then gives the failure.
bool JsonReader::SkipNumber() {
  std::size_t start = pos_;
  if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
      ++pos_;
    } else {
      break;
    }
  }
  return pos_ > start || Fail("value expected");
}

bool JsonReader::SkipLiteral(std::string_view word) {
  if (text_.substr(pos_, word.size()) != word) return Fail("value expected");
  pos_ += word.size();
  return true;
}

bool JsonReader::ReadInteger(std::int64_t& out, std::int64_t if_null) {
  if (failed_) return false;
  SkipBlanks();
  if (text_.substr(pos_, 4) == "null") {
    pos_ += 4;
    out = if_null;
    return true;
  }
  bool negative = pos_ < text_.size() && text_[pos_] == '-';
  if (negative) ++pos_;
  std::size_t start = pos_;
  std::int64_t value = 0;
  // Below 2^58 another digit cannot overflow, since value * 10 + 9 stays under 2^63. Digits beyond
  // that, or a fraction, stay unread, and the next call then meets them where it expects a comma
  // or a bracket.
  while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' &&
         value < (std::int64_t{1} << 58)) {
    value = value * 10 + (text_[pos_++] - '0');
  }
  if (pos_ == start) return Fail("integer expected");
  out = negative ? -value : value;
  return true;
}

bool JsonReader::ReadBool(bool& out) {
  if (failed_) return false;
  SkipBlanks();
  // Whatever is not true is tried as false, so SkipLiteral fails when it is neither.
  out = text_.substr(pos_, 4) == "true";
  return SkipLiteral(out ? "true" : "false");
}

bool JsonReader::Skip() {
  // Iterative: counts the open objects and arrays instead of recursing.
  std::vector<char> open;
  std::string scratch;
  for (;;) {
    if (failed_) return false;
    SkipBlanks();
    if (pos_ >= text_.size()) return Fail("value expected");
    char c = text_[pos_];
    if (c == '{' || c == '[') {
      // Limits how far `open` can grow: 10000 levels are taken and one more fails.
      if (open.size() >= kMaxNesting) return Fail("nested too deeply");
      ++pos_;
      // Stores the bracket that will close this level, so that the check below needs only one
      // comparison.
      open.push_back(c == '{' ? '}' : ']');
      first_ = true;
    } else if (c == '"') {
      if (!ReadString(scratch)) return false;
    } else if (c == 't') {
      if (!SkipLiteral("true")) return false;
    } else if (c == 'f') {
      if (!SkipLiteral("false")) return false;
    } else if (c == 'n') {
      if (!SkipLiteral("null")) return false;
    } else if (!SkipNumber()) {
      return false;
    }
    // After a value (or an opening bracket): close what ends here, then move on.
    for (;;) {
      if (open.empty()) return true;
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == open.back()) {
        ++pos_;
        open.pop_back();
        first_ = false;
        continue;
      }
      if (!first_ && !Expect(',')) return false;
      first_ = false;
      // Inside an object the key and colon are taken here, so the outer loop starts at a value
      // each time.
      if (open.back() == '}' && !(ReadString(scratch) && Expect(':'))) return false;
      break;
    }
  }
}

// Tells the position only, not whether a read has failed.
bool JsonReader::AtEnd() {
  SkipBlanks();
  return pos_ == text_.size();
}

}  // namespace veltrane
