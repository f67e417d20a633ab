#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/str255.h"

namespace veltrane {

// A Str255 that many nodes read and none changes: the host or the scheme of a link,
// which most links of a site have in common. It names a text kept once, in the
// TextPool of the map that owns the nodes, and reads as that Str255 does.
class SharedText {
 public:
  // The empty text.
  SharedText() noexcept : text_(&Empty255()) {}
  // `text` must outlive this one.
  explicit SharedText(const Str255& text) noexcept : text_(&text) {}

  const Str255& Text() const noexcept { return *text_; }
  std::size_t Length() const noexcept { return text_->Length(); }
  bool Empty() const noexcept { return text_->Empty(); }
  const char* Data() const noexcept { return text_->Data(); }
  std::string_view View() const noexcept { return text_->View(); }
  std::string ToString() const { return text_->ToString(); }
  char operator[](std::size_t i) const noexcept { return (*text_)[i]; }
  operator std::string_view() const noexcept { return View(); }  // NOLINT

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.View() == b.View();
  }
  friend bool operator!=(const SharedText& a, const SharedText& b) noexcept { return !(a == b); }
  friend bool operator==(const SharedText& a, const Str255& b) noexcept {
    return a.View() == b.View();
  }
  friend bool operator!=(const SharedText& a, const Str255& b) noexcept { return !(a == b); }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator!=(const SharedText& a, std::string_view b) noexcept { return !(a == b); }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.View() == b; }
  friend bool operator!=(const SharedText& a, const char* b) noexcept { return !(a == b); }

 private:
  static const Str255& Empty255() noexcept {
    static const Str255 empty;
    return empty;
  }

  const Str255* text_;
};

}  // namespace veltrane
