#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/decimal_text.h"
#include "report/record_room.h"
#include "report/report_text.h"

namespace veltrane {

// The fields a record of a map is made of. Each field is its text and its bound in
// one: Bound() is the most bytes Put() may write, and WriteRecord reserves the sum
// of the bounds of exactly the fields it writes, so no field can be written without
// its room.

// Bytes written as they are (keys, separators, literals); an empty text writes nothing.
struct Literal {
  std::string_view Text;
  std::size_t Bound() const { return Text.size(); }
  char* Put(char* at) const {
    if (Text.empty()) return at;
    std::memcpy(at, Text.data(), Text.size());
    return at + Text.size();
  }
};

// One of two literals.
struct LiteralChoice {
  bool First;
  Literal IfFirst;
  Literal Otherwise;
  std::size_t Bound() const { return First ? IfFirst.Bound() : Otherwise.Bound(); }
  char* Put(char* at) const { return First ? IfFirst.Put(at) : Otherwise.Put(at); }
};

// A number in decimal digits.
struct Decimal {
  std::int64_t Value;
  std::size_t Bound() const { return kDecimalBound; }
  char* Put(char* at) const { return WriteDecimal(at, Value); }
};

// A number in decimal digits, or `Otherwise` when there is none.
struct DecimalOr {
  bool Has;
  std::int64_t Value;
  std::string_view Otherwise;
  std::size_t Bound() const { return Has ? kDecimalBound : Otherwise.size(); }
  char* Put(char* at) const { return Has ? WriteDecimal(at, Value) : Literal{Otherwise}.Put(at); }
};

// A text as one JSON value (WriteJsonText).
struct JsonText {
  std::string_view Text;
  std::size_t Bound() const { return JsonTextBound(Text.size()); }
  char* Put(char* at) const { return WriteJsonText(at, Text); }
};

// A text as one CSV field (WriteCsvField).
struct CsvText {
  std::string_view Text;
  std::size_t Bound() const { return CsvFieldBound(Text.size()); }
  char* Put(char* at) const { return WriteCsvField(at, Text); }
};

// Writes `fields` one after another into room reserved for the sum of their bounds.
template <typename... Fields>
void WriteRecord(RecordRoom& room, const Fields&... fields) {
  const std::size_t bound = (std::size_t{0} + ... + fields.Bound());
  char* at = room.Begin(bound);
  ((at = fields.Put(at)), ...);
  room.End(at);
}

}  // namespace veltrane
