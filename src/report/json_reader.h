#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

// Reads a JSON text piece by piece, for documents too large to hold as a tree.
// Every call returns false once the text is found malformed; Error() says where.
// Nesting deeper than 10,000 levels counts as malformed.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Consumes "{"; false when the next value is not an object.
  bool BeginObject();
  // Moves to the next member of the object being read and reads its key; false
  // (having consumed "}") when the object has no more members.
  bool NextMember(std::string& key);
  bool BeginArray();
  // True when another element follows (positioned on it); false after "]".
  bool NextElement();

  // A string, decoded to UTF-8 (an unpaired surrogate escape gives U+FFFD).
  bool ReadString(std::string& out);
  // A text as the map writer writes it: a string (its UTF-8), or {"bytes": "..."}
  // whose characters up to U+00FF are taken as one byte each.
  bool ReadText(std::string& bytes);
  // An integer (a number without fraction or exponent); null gives `if_null`.
  bool ReadInteger(std::int64_t& out, std::int64_t if_null);
  // true or false.
  bool ReadBool(bool& out);
  // Skips any one value.
  bool Skip();
  // True when only white space is left.
  bool AtEnd();

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  void SkipBlanks();
  bool Expect(char c);
  bool Fail(const char* what);
  bool ReadHex4(unsigned& code);
  bool SkipNumber();
  bool SkipLiteral(std::string_view word);

  std::string_view text_;
  std::size_t pos_ = 0;
  // True right after "{" or "[": no comma before the first member or element.
  bool first_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace veltrane
