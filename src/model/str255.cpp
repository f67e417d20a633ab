/*
 * Manages the storage of a text that sits either in the object's own bytes or in one heap buffer,
 * told apart by the mode byte. The header's quick paths come here when the inline bytes may not
 * do. Each buffer has one owner: copying duplicates the text, while moving takes the pointer and
 * resets the source.
 */
#include "model/str255.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace veltrane {

Str255::Str255(Str255&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  other.Reset();
}

Str255& Str255::operator=(const Str255& other) {
  if (this == &other) return *this;
  if (!OnHeap() && !other.OnHeap()) {
    CopyInline(other);
  } else {
    // With a buffer on either side, a plain byte copy would leak this one's or leave two owners of
    // the other's.
    Assign(other.View());
  }
  return *this;
}

Str255& Str255::operator=(Str255&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Reset();
  }
  return *this;
}

char* Str255::HeapPointer() const noexcept {
  char* p;
  std::memcpy(&p, bytes_, sizeof p);
  return p;
}

std::size_t Str255::Capacity() const noexcept {
  if (!OnHeap()) return kInlineCapacity;
  std::uint16_t capacity;
  std::memcpy(&capacity, bytes_ + kCapacityOffset, sizeof capacity);
  return capacity;
}

void Str255::Release() noexcept {
  if (OnHeap()) delete[] HeapPointer();
  Reset();
}

void Str255::Reserve(std::size_t n) {
  if (n <= Capacity()) return;
  const std::size_t length = Length();
  char* fresh = new char[n];
  // The old text is copied out before the pointer is stored, as that overwrites the first inline
  // bytes.
  std::memcpy(fresh, Data(), length);
  if (OnHeap()) delete[] HeapPointer();
  std::memcpy(bytes_, &fresh, sizeof fresh);
  const auto capacity = static_cast<std::uint16_t>(n);
  std::memcpy(bytes_ + kCapacityOffset, &capacity, sizeof capacity);
  bytes_[kModeByte] = 1;
  SetLength(length);
}

bool Str255::Aliases(std::string_view text) const noexcept {
  const char* begin = Data();
  return std::less_equal<const char*>()(begin, text.data()) &&
         std::less<const char*>()(text.data(), begin + Capacity());
}

void Str255::AssignSlow(std::string_view text) {
  if (Aliases(text)) {
    // The buffer freed below could be the one `text` points into, so its bytes are copied out
    // first.
    const std::string copy(text.substr(0, kMaxLength));
    AssignSlow(std::string_view(copy));
    return;
  }
  const std::size_t n = std::min(text.size(), kMaxLength);
  // With room for 100, a text of 10 bytes goes back inline (100 > 88); with room for 60 the buffer
  // stays.
  if (OnHeap() && n <= kInlineCapacity && Capacity() > kInlineCapacity * 4) {
    // A large buffer no longer needed: go back inline.
    Release();
  }
  if (n > Capacity()) {
    // Discard the old text first so Reserve copies nothing.
    SetLength(0);
    Reserve(n);
  }
  // An empty text may have no bytes at all to point at.
  if (n > 0) std::memmove(MutableData(), text.data(), n);
  SetLength(n);
}

void Str255::AppendSlow(char c) {
  const std::size_t length = Length();
  if (length >= kMaxLength) return;
  // Takes the full 255 at once, so that adding byte by byte reallocates no more.
  if (length == Capacity()) Reserve(kMaxLength);
  MutableData()[length] = c;
  SetLength(length + 1);
}

void Str255::AppendSlow(std::string_view text) {
  if (Aliases(text)) {
    const std::string copy(text);
    AppendSlow(std::string_view(copy));
    return;
  }
  const std::size_t length = Length();
  const std::size_t n = std::min(text.size(), kMaxLength - length);
  if (n == 0) return;
  if (length + n > Capacity()) Reserve(length + n);
  std::memcpy(MutableData() + length, text.data(), n);
  SetLength(length + n);
}

}  // namespace veltrane
