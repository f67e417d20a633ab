#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

// Appends `text` to `out` as one JSON value that keeps every byte. Valid UTF-8
// becomes a JSON string. Any other text becomes the object {"bytes": "..."}, whose
// string holds one character U+0000..U+00FF per byte of the text (so a reader gets
// the bytes back by encoding it as Latin-1). Control characters, '"' and '\' are
// escaped; the result is always valid JSON.
void AppendJsonText(std::string& out, std::string_view text);

// How many bytes at the start of `text` stand in a JSON string as they are:
// printable ASCII other than '"' and '\\'.
std::size_t PlainJsonLength(std::string_view text);

// The most bytes WriteJsonText puts for a text of `length` bytes.
constexpr std::size_t JsonTextBound(std::size_t length) { return 6 * length + 13; }

// Writes what AppendJsonText appends at `at`, which has room for
// JsonTextBound(text.size()) bytes; returns one past the last byte written.
char* WriteJsonText(char* at, std::string_view text);

// True when `text` must be quoted as a CSV field: it holds a comma, '"', CR or LF.
bool NeedsCsvQuotes(std::string_view text);

// The most bytes WriteCsvField puts for a text of `length` bytes.
constexpr std::size_t CsvFieldBound(std::size_t length) { return 2 * length + 2; }

// Writes what AppendCsvField appends at `at`, which has room for
// CsvFieldBound(text.size()) bytes; returns one past the last byte written.
char* WriteCsvField(char* at, std::string_view text);

// Appends `text` as one CSV field (RFC 4180): quoted, with '"' doubled, when it
// holds a comma, a quotation mark, CR or LF; as it is otherwise. Bytes are written
// unchanged, so a text that is not valid UTF-8 keeps its bytes.
void AppendCsvField(std::string& out, std::string_view text);

// Appends `text` as the inside of a Graphviz quoted string: '"' and '\' escaped, "&"
// written "&amp;" (Graphviz decodes character entities in labels), control
// characters and every byte of a text that is not valid UTF-8 shown as \xHH, so
// that Graphviz always reads it and shows the text as it is.
void AppendDotText(std::string& out, std::string_view text);

}  // namespace veltrane
