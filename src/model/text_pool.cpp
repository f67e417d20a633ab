#include "model/text_pool.h"

namespace veltrane {

const Str255& TextPool::ShareAgain(const Str255& text) {
  auto found = index_.find(text.View());
  if (found == index_.end()) {
    const Str255& kept = texts_.emplace_back(text);
    found = index_.emplace(kept.View(), &kept).first;
  }
  last_ = found->second;
  return *last_;
}

}  // namespace veltrane
