#include "model/bytes_digest.h"

#include <cstring>

namespace veltrane {
namespace {

constexpr std::uint64_t kOddA = 0x9e3779b97f4a7c15u;  // the golden ratio's fraction
constexpr std::uint64_t kOddB = 0xc2b2ae3d27d4eb4fu;
constexpr std::uint64_t kOddC = 0x165667b19e3779f9u;

constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

// Spreads every bit of `x` over all of the result.
constexpr std::uint64_t Mixed(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdu;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53u;
  x ^= x >> 33;
  return x;
}

}  // namespace

BytesDigest DigestOf(std::string_view bytes) {
  // Two lanes that take each eight-byte word in different ways.
  std::uint64_t a = kOddA ^ bytes.size();
  std::uint64_t b = kOddB + bytes.size();
  std::size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    a = RotateLeft(a ^ (word * kOddB), 31) * kOddA;
    b = RotateLeft(b + (word * kOddC), 27) * kOddB + a;
  }
  // The last bytes, as a word of their own with their count in its top byte.
  std::uint64_t tail = static_cast<std::uint64_t>(bytes.size() - at) << 56;
  for (std::size_t i = 0; at + i < bytes.size(); ++i) {
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  a = RotateLeft(a ^ (tail * kOddB), 31) * kOddA;
  b = RotateLeft(b + (tail * kOddC), 27) * kOddB + a;
  return {bytes.size(), Mixed(a ^ RotateLeft(b, 17)), Mixed(b + RotateLeft(a, 41))};
}

}  // namespace veltrane
