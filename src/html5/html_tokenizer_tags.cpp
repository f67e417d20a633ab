// The tag states of the HTML tokenizer: 13.2.5.32 to 13.2.5.40, and the decoding
// of attribute values (13.2.5.72 to 13.2.5.80 as "consumed as part of an attribute").
#include <cstring>

#include "html5/html_character_reference.h"
#include "html5/html_tokenizer.h"
#include "html5/html_tokenizer_bytes.h"

namespace veltrane {
namespace {

using namespace html_bytes;

// A tag with more attributes than this finds duplicates through a hash table.
constexpr std::size_t kAttributesSearchedInTurn = 16;

const ByteSet kValueBytes{'&', '\r', '\0'};

std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

std::string_view DecodeAttributeValue(std::string_view raw, std::size_t offset, std::string& out,
                                      std::vector<HtmlParseError>* errors) {
  std::size_t at = FindFirstOf(raw, kValueBytes, 0);
  if (at == raw.size()) return raw;
  out.assign(raw.data(), at);
  while (at < raw.size()) {
    const char c = raw[at];
    if (c == '\r') {
      out.push_back('\n');
      at += LineEndLength(raw, at);
    } else if (c == '\0') {
      if (errors != nullptr) errors->push_back({"unexpected-null-character", offset + at});
      out.append(kReplacement);
      ++at;
    } else {
      const CharacterReference reference =
          ReadCharacterReference(raw.substr(at + 1), true, offset + at + 1, errors);
      if (reference.Length == 0) {
        out.push_back('&');
        ++at;
      } else {
        out.append(reference.Utf8, reference.Utf8Length);
        at += 1 + reference.Length;
      }
    }
    const std::size_t stop = FindFirstOf(raw, kValueBytes, at);
    out.append(raw.data() + at, stop - at);
    at = stop;
  }
  return out;
}

std::string_view HtmlTokenizer::NameOf(const NameRef& name) const {
  if (name.InBuffer) return std::string_view(names_.data() + name.Begin, name.Length);
  return page_.substr(name.Begin, name.Length);
}

// Reads the tag whose name starts at `name_at`, up to its ">"; false at the end of
// the page, where a tag that is not closed is dropped (eof-in-tag).
bool HtmlTokenizer::ReadTag(bool end_tag, std::size_t name_at) {
  token_offset_ = name_at - (end_tag ? 2 : 1);
  end_tag_ = end_tag;
  self_closing_ = false;
  attributes_.clear();
  name_refs_.clear();
  names_.clear();
  name_slots_.clear();
  std::size_t at = ReadTagName(name_at);
  const std::size_t size = page_.size();
  for (;;) {
    // 13.2.5.32 Before attribute name state.
    while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
    if (at == size) break;
    const char c = page_[at];
    if (c == '>') {
      EmitTag(at + 1);
      return true;
    }
    if (c == '/') {
      // 13.2.5.40 Self-closing start tag state.
      ++at;
      if (at == size) break;
      if (page_[at] == '>') {
        self_closing_ = true;
        EmitTag(at + 1);
        return true;
      }
      Error("unexpected-solidus-in-tag", at);
      continue;
    }
    const bool kept = ReadAttributeName(at);
    // 13.2.5.34 After attribute name state: "/", ">" and another name are read as
    // before an attribute name.
    while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
    if (at == size) break;
    if (page_[at] != '=') continue;
    ++at;
    if (!ReadAttributeValue(at, kept)) break;
  }
  Error("eof-in-tag", size);
  at_ = size;
  return false;
}

// 13.2.5.33 Attribute name state, from the name's first byte at `at` (which may be
// "=", 13.2.5.32); moves `at` past the name. False when the tag has the name
// already: the attribute is dropped (duplicate-attribute).
bool HtmlTokenizer::ReadAttributeName(std::size_t& at) {
  const std::size_t begin = at;
  const std::size_t size = page_.size();
  bool plain = true;
  if (page_[at] == '=') {
    Error("unexpected-equals-sign-before-attribute-name", at);
    ++at;
  }
  while (at < size && kPlainNameBytes.Bytes[static_cast<unsigned char>(page_[at])]) ++at;
  for (; at < size; ++at) {
    const auto c = static_cast<unsigned char>(page_[at]);
    if (IsSpace(c) || c == '/' || c == '>' || c == '=') break;
    if (c == '"' || c == '\'' || c == '<') Error("unexpected-character-in-attribute-name", at);
    if (c == '\0') Error("unexpected-null-character", at);
    if (IsAsciiUpper(c) || c == '\0') plain = false;
  }
  NameRef name{begin, at - begin, false};
  if (!plain) {
    name = NameRef{names_.size(), 0, true};
    for (std::size_t i = begin; i < at; ++i) {
      const auto c = static_cast<unsigned char>(page_[i]);
      if (c == '\0') {
        names_.append(kReplacement);
      } else {
        names_.push_back(AsciiLower(c));
      }
    }
    name.Length = names_.size() - name.Begin;
  }
  if (IsDuplicate(NameOf(name))) {
    Error("duplicate-attribute", at);
    return false;
  }
  name_refs_.push_back(name);
  // Made in place: an attribute built aside and copied in costs a stall on reading it
  // back.
  attributes_.emplace_back().Offset = at;
  if (!name_slots_.empty()) AddSlot(name_refs_.size() - 1);
  return true;
}

bool HtmlTokenizer::IsDuplicate(std::string_view name) {
  const std::size_t count = name_refs_.size();
  if (count < kAttributesSearchedInTurn) {
    for (const NameRef& other : name_refs_) {
      if (NameOf(other) == name) return true;
    }
    return false;
  }
  if (name_slots_.size() < count * 2) {
    std::size_t slots = 64;
    while (slots < count * 4) slots *= 2;
    name_slots_.assign(slots, 0);
    for (std::size_t i = 0; i < count; ++i) AddSlot(i);
  }
  const std::size_t mask = name_slots_.size() - 1;
  for (std::size_t slot = NameHash(name) & mask; name_slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (NameOf(name_refs_[name_slots_[slot] - 1]) == name) return true;
  }
  return false;
}

void HtmlTokenizer::AddSlot(std::size_t index) {
  const std::size_t mask = name_slots_.size() - 1;
  std::size_t slot = NameHash(NameOf(name_refs_[index])) & mask;
  while (name_slots_[slot] != 0) slot = (slot + 1) & mask;
  name_slots_[slot] = static_cast<std::uint32_t>(index + 1);
}

// 13.2.5.35 Before attribute value state to 13.2.5.39 After attribute value (quoted)
// state, from just after the "="; moves `at` past the value. False at the end of
// the page.
bool HtmlTokenizer::ReadAttributeValue(std::size_t& at, bool kept) {
  const std::size_t size = page_.size();
  while (at < size && IsSpace(static_cast<unsigned char>(page_[at]))) ++at;
  if (at == size) return false;
  const char c = page_[at];
  if (c == '"' || c == '\'') {
    // 13.2.5.36 and 13.2.5.37 Attribute value (double- and single-quoted) state.
    const std::size_t begin = at + 1;
    const void* quote = std::memchr(page_.data() + begin, c, size - begin);
    const std::size_t end =
        quote == nullptr ? size
                         : static_cast<std::size_t>(static_cast<const char*>(quote) - page_.data());
    KeepValue(begin, end, kept);
    if (end == size) return false;
    at = end + 1;
    // 13.2.5.39 After attribute value (quoted) state.
    if (at == size) return false;
    const auto next = static_cast<unsigned char>(page_[at]);
    if (!IsSpace(next) && next != '/' && next != '>') {
      Error("missing-whitespace-between-attributes", at);
    }
    return true;
  }
  if (c == '>') {
    Error("missing-attribute-value", at);
    return true;
  }
  // 13.2.5.38 Attribute value (unquoted) state.
  const std::size_t begin = at;
  for (; at < size; ++at) {
    const auto b = static_cast<unsigned char>(page_[at]);
    if (IsSpace(b) || b == '>') break;
    if (b == '"' || b == '\'' || b == '<' || b == '=' || b == '`') {
      Error("unexpected-character-in-unquoted-attribute-value", at);
    }
  }
  KeepValue(begin, at, kept);
  return at < size;
}

void HtmlTokenizer::KeepValue(std::size_t begin, std::size_t end, bool kept) {
  const std::string_view raw = page_.substr(begin, end - begin);
  if (errors_ != nullptr) DecodeAttributeValue(raw, begin, value_scratch_, errors_);
  if (!kept) return;
  attributes_.back().RawValue = raw;
  attributes_.back().Offset = begin;
}

void HtmlTokenizer::EmitTag(std::size_t next) {
  at_ = next;
  state_ = State::Data;
  for (std::size_t i = 0; i < attributes_.size(); ++i) attributes_[i].Name = NameOf(name_refs_[i]);
  if (!end_tag_) {
    kind_ = HtmlTokenKind::StartTag;
    // A name lowered in name_buffer_ is copied, the next tag's name goes there.
    if (tag_name_.data() == name_buffer_.data()) {
      last_start_tag_.assign(tag_name_);
      last_start_name_ = last_start_tag_;
    } else {
      last_start_name_ = tag_name_;
    }
    return;
  }
  kind_ = HtmlTokenKind::EndTag;
  if (!attributes_.empty()) Error("end-tag-with-attributes", next - 1);
  if (self_closing_) Error("end-tag-with-trailing-solidus", next - 1);
  attributes_.clear();
}

}  // namespace veltrane
