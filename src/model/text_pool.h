#pragma once

#include <deque>
#include <string_view>
#include <unordered_map>

#include "model/shared_text.h"
#include "model/str255.h"

namespace veltrane {

// Keeps each distinct text once, for the nodes of one map to share: the hosts, or the
// schemes, of its links. A text asked for again is the one kept; the text asked for
// last is checked first, as a page's links mostly share their host and scheme.
// Texts stay where they are until the pool is released.
class TextPool {
 public:
  TextPool() = default;
  TextPool(const TextPool&) = delete;
  TextPool& operator=(const TextPool&) = delete;

  // The pool's text equal to `text`, kept now if it is new.
  SharedText Share(const Str255& text) {
    if (last_ != nullptr && *last_ == text) return SharedText(*last_);
    return SharedText(ShareAgain(text));
  }

  // Distinct texts kept.
  std::size_t Size() const { return texts_.size(); }

 private:
  const Str255& ShareAgain(const Str255& text);

  std::deque<Str255> texts_;
  std::unordered_map<std::string_view, const Str255*> index_;
  const Str255* last_ = nullptr;
};

}  // namespace veltrane
