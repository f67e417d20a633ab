#include "report/report_text.h"

namespace veltrane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
  out.append("\\u00");
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 15]);
}

// Appends one byte of a JSON string; `as_byte` escapes bytes above 127 as U+00XX.
void AppendJsonByte(std::string& out, unsigned char c, bool as_byte) {
  switch (c) {
    case '"':
      out.append("\\\"");
      return;
    case '\\':
      out.append("\\\\");
      return;
    case '\n':
      out.append("\\n");
      return;
    case '\r':
      out.append("\\r");
      return;
    case '\t':
      out.append("\\t");
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7f || (as_byte && c >= 0x80)) {
    AppendUnicodeEscape(out, c);
  } else {
    out.push_back(static_cast<char>(c));
  }
}

bool NeedsCsvQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendDotEscape(std::string& out, unsigned char c) {
  out.append("\\\\x");
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 15]);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    unsigned min;
    unsigned code;
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1, min = 0x80, code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2, min = 0x800, code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3f);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

// True when every byte of `text` stands in a JSON string as it is: printable ASCII
// other than '"' and '\\'.
bool IsPlainJson(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendJsonText(std::string& out, std::string_view text) {
  if (IsPlainJson(text)) {
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return;
  }
  bool valid = IsValidUtf8(text);
  if (!valid) out.append("{\"bytes\": ");
  out.push_back('"');
  for (char c : text) AppendJsonByte(out, static_cast<unsigned char>(c), !valid);
  out.push_back('"');
  if (!valid) out.push_back('}');
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (!NeedsCsvQuotes(text)) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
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
