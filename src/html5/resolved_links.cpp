/*
 * Packs a page's links into one string of records and unpacks them in order. Each record is a kind
 * byte, a four-byte line number in the machine's own byte order, then texts that each carry a
 * four-byte length. Writer and reader must agree on the kind bits and on the order of the texts,
 * as nothing else marks where a record ends.
 */
#include "html5/resolved_links.h"

#include <cstring>

namespace veltrane {
namespace {

// The first byte of each link: what it is, and what follows.
constexpr unsigned char kWritten = 1;
constexpr unsigned char kOffsite = 2;
constexpr unsigned char kStylesheet = 4;
// The scheme and host are those of the link before, and are not repeated.
constexpr unsigned char kSameSite = 8;

std::uint32_t ReadNumber(const std::string& bytes, std::size_t& offset) {
  std::uint32_t value = 0;
  // Copied out because a number can start at any offset, aligned or not.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  offset += sizeof value;
  return value;
}

std::string_view ReadText(const std::string& bytes, std::size_t& offset) {
  const std::uint32_t length = ReadNumber(bytes, offset);
  const std::string_view text(bytes.data() + offset, length);
  offset += length;
  return text;
}

}  // namespace

void ResolvedLinks::AddText(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  bytes_.append(reinterpret_cast<const char*>(&length), sizeof length);
  bytes_.append(text);
}

void ResolvedLinks::AddResolved(std::string_view scheme, std::string_view host,
                                std::string_view path, std::uint32_t line, bool offsite,
                                bool stylesheet, std::string_view whole_address) {
  // On the site, a first link of https, a.org and /x takes 1 + 4 + 9 + 9 + 6 = 29 bytes; /y right
  // after it takes 1 + 4 + 6 = 11.
  const bool same_site = has_last_ && scheme == last_scheme_ && host == last_host_;
  unsigned char kind = 0;
  if (offsite) kind |= kOffsite;
  if (stylesheet) kind |= kStylesheet;
  if (same_site) kind |= kSameSite;
  bytes_.push_back(static_cast<char>(kind));
  bytes_.append(reinterpret_cast<const char*>(&line), sizeof line);
  if (!same_site) {
    AddText(scheme);
    AddText(host);
    last_scheme_.assign(scheme);
    last_host_.assign(host);
    has_last_ = true;
  }
  AddText(path);
  if (offsite) AddText(whole_address);
}

void ResolvedLinks::AddWritten(std::string_view reference, std::uint32_t line, bool stylesheet) {
  unsigned char kind = kWritten;
  if (stylesheet) kind |= kStylesheet;
  bytes_.push_back(static_cast<char>(kind));
  bytes_.append(reinterpret_cast<const char*>(&line), sizeof line);
  AddText(reference);
}

bool ResolvedLinks::Next(std::size_t& offset, Link& link) const {
  if (offset >= bytes_.size()) return false;
  const auto kind = static_cast<unsigned char>(bytes_[offset++]);
  link.Written = (kind & kWritten) != 0;
  link.Offsite = (kind & kOffsite) != 0;
  link.Stylesheet = (kind & kStylesheet) != 0;
  link.Line = ReadNumber(bytes_, offset);
  link.WholeAddress = std::string_view();
  // Scheme and Host are left as they were: a later link marked kSameSite relies on them, so one
  // Link must be passed through all the calls.
  if (link.Written) {
    link.Path = ReadText(bytes_, offset);
    return true;
  }
  if ((kind & kSameSite) == 0) {
    link.Scheme = ReadText(bytes_, offset);
    link.Host = ReadText(bytes_, offset);
  }
  link.Path = ReadText(bytes_, offset);
  if (link.Offsite) link.WholeAddress = ReadText(bytes_, offset);
  return true;
}

}  // namespace veltrane
