#pragma once

#include <cstdint>
#include <string_view>

namespace veltrane {

// A 128-bit fingerprint of a text and its length: two texts with equal digests are,
// short of a deliberate collision, the same bytes. Not a cryptographic hash.
struct BytesDigest {
  std::uint64_t Size = 0;
  std::uint64_t First = 0;
  std::uint64_t Second = 0;

  friend bool operator==(const BytesDigest& a, const BytesDigest& b) {
    return a.Size == b.Size && a.First == b.First && a.Second == b.Second;
  }
  friend bool operator!=(const BytesDigest& a, const BytesDigest& b) { return !(a == b); }
};

// The digest of `bytes`, every byte and the length counted; the empty text has one too.
BytesDigest DigestOf(std::string_view bytes);

}  // namespace veltrane
