#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace veltrane {

// A length-counted text of at most 255 bytes. Text assigned or appended beyond
// 255 bytes is cut off silently. Bytes are kept as they are (any value, NUL
// included). Short texts live inside the object; longer ones on the heap, sized
// to fit, so that a tree of many nodes stays small.
class Str255 {
 public:
  static constexpr std::size_t kMaxLength = 255;

  Str255() noexcept { Reset(); }
  Str255(std::string_view text) {  // NOLINT: implicit on purpose
    Reset();
    Assign(text);
  }
  Str255(const char* text) : Str255(std::string_view(text)) {}  // NOLINT
  Str255(const Str255& other) {
    if (other.OnHeap()) {
      Reset();
      Assign(other.View());
    } else {
      CopyInline(other);
    }
  }
  Str255(Str255&& other) noexcept;
  Str255& operator=(const Str255& other);
  Str255& operator=(Str255&& other) noexcept;
  Str255& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  Str255& operator=(const char* text) {
    Assign(std::string_view(text));
    return *this;
  }
  ~Str255() { Release(); }

  // Replaces the text with the first 255 bytes of `text`.
  void Assign(std::string_view text) {
    // A short text into one kept inline is moved in place: it may be this one's own bytes.
    if (!OnHeap() && text.size() <= kInlineCapacity) {
      if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
      SetLength(text.size());
      return;
    }
    AssignSlow(text);
  }
  // Appends one byte; dropped when the text already holds 255 bytes.
  void Append(char c) {
    const std::size_t length = Length();
    if (!OnHeap() && length < kInlineCapacity) {
      bytes_[length] = c;
      SetLength(length + 1);
      return;
    }
    AppendSlow(c);
  }
  // Appends as much of `text` as fits in 255 bytes.
  void Append(std::string_view text) {
    const std::size_t length = Length();
    // A text of this one's own bytes lies before `length`, apart from where it goes.
    if (!OnHeap() && text.size() <= kInlineCapacity - length) {
      if (!text.empty()) std::memcpy(bytes_ + length, text.data(), text.size());
      SetLength(length + text.size());
      return;
    }
    AppendSlow(text);
  }
  void Clear() noexcept { SetLength(0); }
  // Exchanges the texts of the two, a text on the heap by its pointer.
  void Swap(Str255& other) noexcept {
    char bytes[sizeof bytes_];
    std::memcpy(bytes, bytes_, sizeof bytes_);
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memcpy(other.bytes_, bytes, sizeof bytes_);
  }

  std::size_t Length() const noexcept { return static_cast<unsigned char>(bytes_[kLengthByte]); }
  bool Empty() const noexcept { return Length() == 0; }
  bool Full() const noexcept { return Length() == kMaxLength; }
  const char* Data() const noexcept { return OnHeap() ? HeapPointer() : bytes_; }
  std::string_view View() const noexcept { return {Data(), Length()}; }
  std::string ToString() const { return std::string(View()); }
  char operator[](std::size_t i) const noexcept { return Data()[i]; }
  operator std::string_view() const noexcept { return View(); }  // NOLINT

  friend bool operator==(const Str255& a, const Str255& b) noexcept { return a.View() == b.View(); }
  friend bool operator!=(const Str255& a, const Str255& b) noexcept { return !(a == b); }
  friend bool operator==(const Str255& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator!=(const Str255& a, std::string_view b) noexcept { return a.View() != b; }
  friend bool operator==(const Str255& a, const char* b) noexcept { return a.View() == b; }
  friend bool operator!=(const Str255& a, const char* b) noexcept { return a.View() != b; }

 private:
  // Layout: 22 bytes of inline text, then the length byte, then the mode byte.
  // On the heap, the first bytes hold the pointer and the capacity instead.
  static constexpr std::size_t kInlineCapacity = 22;
  static constexpr std::size_t kLengthByte = 22;
  static constexpr std::size_t kModeByte = 23;
  static constexpr std::size_t kCapacityOffset = sizeof(char*);

  bool OnHeap() const noexcept { return bytes_[kModeByte] != 0; }
  char* HeapPointer() const noexcept;
  std::size_t Capacity() const noexcept;
  char* MutableData() noexcept { return OnHeap() ? HeapPointer() : bytes_; }
  void SetLength(std::size_t n) noexcept { bytes_[kLengthByte] = static_cast<char>(n); }
  void Reset() noexcept {
    bytes_[kLengthByte] = 0;
    bytes_[kModeByte] = 0;
  }
  // Takes the bytes of a text kept inline; this one holds nothing on the heap.
  void CopyInline(const Str255& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  }
  void Release() noexcept;
  bool Aliases(std::string_view text) const noexcept;
  void AssignSlow(std::string_view text);
  void AppendSlow(char c);
  void AppendSlow(std::string_view text);
  // Makes room for `n` bytes, keeping the current text.
  void Reserve(std::size_t n);

  char bytes_[24];
};

static_assert(sizeof(Str255) == 24, "Str255 is meant to stay compact");

}  // namespace veltrane
