#include "report/report_text.h"

#include <cstdint>
#include <cstring>

#include "model/byte_scan.h"
#include "model/valid_utf8.h"

namespace veltrane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Nonzero when some byte of `word` does not stand in a JSON string as it is: below
// 0x20, 0x7f or above, '"' or '\\'.
constexpr std::uint64_t HasNonPlainJsonByte(std::uint64_t word) {
  using namespace swar;
  return BytesBelow(word, 0x20) | (word & kHighBits) | BytesEqual(word, 0x7f) |
         BytesEqual(word, '"') | BytesEqual(word, '\\');
}

constexpr bool IsPlainJsonByte(unsigned char c) {
  return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
}

// The escape of a byte that is not plain: one of \" \\ \n \r \t, else \u00XX.
char* WriteJsonEscape(char* at, unsigned char c) {
  char short_form = 0;
  switch (c) {
    case '"':
      short_form = '"';
      break;
    case '\\':
      short_form = '\\';
      break;
    case '\n':
      short_form = 'n';
      break;
    case '\r':
      short_form = 'r';
      break;
    case '\t':
      short_form = 't';
      break;
    default:
      break;
  }
  *at++ = '\\';
  if (short_form != 0) {
    *at++ = short_form;
    return at;
  }
  std::memcpy(at, "u00", 3);
  at[3] = kHex[c >> 4];
  at[4] = kHex[c & 15];
  return at + 5;
}

char* WriteBytes(char* at, std::string_view bytes) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

void AppendDotEscape(std::string& out, unsigned char c) {
  out.append("\\\\x");
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 15]);
}

}  // namespace

std::size_t PlainJsonLength(std::string_view text) {
  const std::size_t size = text.size();
  std::size_t at = 0;
  if (size >= 8) {
    while (size - at >= 8 && HasNonPlainJsonByte(swar::LoadWord(text.data() + at)) == 0) at += 8;
    // The last eight bytes, read again in part, settle the rest at once.
    const bool whole_words_plain = size - at < 8;
    if (whole_words_plain && HasNonPlainJsonByte(swar::LoadWord(text.data() + size - 8)) == 0)
      return size;
  }
  while (at < size && IsPlainJsonByte(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Writes the {"bytes": "..."} object of a text that is not valid UTF-8: every byte
// above 127 escaped as U+00XX.
char* WriteJsonBytes(char* at, std::string_view text) {
  at = WriteBytes(at, "{\"bytes\": \"");
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsPlainJsonByte(c)) {
      *at++ = ch;
    } else {
      at = WriteJsonEscape(at, c);
    }
  }
  return WriteBytes(at, "\"}");
}

char* WriteJsonText(char* at, std::string_view text) {
  const std::size_t plain = PlainJsonLength(text);
  char* const start = at;
  *at++ = '"';
  at = WriteBytes(at, text.substr(0, plain));
  if (plain == text.size()) {
    *at++ = '"';
    return at;
  }
  // Written as valid UTF-8 first; a text that turns out not to be is written anew.
  bool above_ascii = false;
  for (const char ch : text.substr(plain)) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsPlainJsonByte(c)) {
      *at++ = ch;
    } else if (c >= 0x80) {
      above_ascii = true;
      *at++ = ch;
    } else {
      at = WriteJsonEscape(at, c);
    }
  }
  *at++ = '"';
  if (above_ascii && !IsValidUtf8(text.substr(plain))) return WriteJsonBytes(start, text);
  return at;
}

void AppendJsonText(std::string& out, std::string_view text) {
  const std::size_t size = out.size();
  out.resize(size + JsonTextBound(text.size()));
  char* const end = WriteJsonText(&out[size], text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

bool NeedsCsvQuotes(std::string_view text) {
  std::size_t at = 0;
  for (; text.size() - at >= 8; at += 8) {
    using namespace swar;
    const Word word = LoadWord(text.data() + at);
    if ((BytesEqual(word, ',') | BytesEqual(word, '"') | BytesEqual(word, '\r') |
         BytesEqual(word, '\n')) != 0) {
      return true;
    }
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

char* WriteCsvField(char* at, std::string_view text) {
  if (!NeedsCsvQuotes(text)) return WriteBytes(at, text);
  *at++ = '"';
  while (true) {
    const std::size_t quote = text.find('"');
    if (quote == std::string_view::npos) break;
    at = WriteBytes(at, text.substr(0, quote + 1));
    *at++ = '"';
    text.remove_prefix(quote + 1);
  }
  at = WriteBytes(at, text);
  *at++ = '"';
  return at;
}

void AppendCsvField(std::string& out, std::string_view text) {
  const std::size_t size = out.size();
  out.resize(size + CsvFieldBound(text.size()));
  char* const end = WriteCsvField(&out[size], text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendDotText(std::string& out, std::string_view text) {
  bool valid = IsValidUtf8(text);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c == '&') {
      // Graphviz decodes character entities in a label: "&amp;" stays "&amp;".
      out.append("&amp;");
    } else if (c < 0x20 || c == 0x7f || (!valid && c >= 0x80)) {
      AppendDotEscape(out, c);
    } else {
      out.push_back(ch);
    }
  }
}

}  // namespace veltrane
