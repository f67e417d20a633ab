/*
 * Keeps one set of names per page under the lowered file name; Add fills it, and WasRead and Finds
 * lower their argument the same way to reach it.
 */
#include "crawl/page_anchors.h"

#include "model/ascii.h"

namespace veltrane {
namespace {

bool IsTop(std::string_view text) { return AsciiLowered(text) == "top"; }

}  // namespace

void PageAnchors::Add(std::string_view file_name, const std::vector<std::string>& names) {
  // Creates the entry even when `names` is empty, so a page without names still counts as read.
  std::unordered_set<std::string>& page = pages_[AsciiLowered(file_name)];
  page.insert(names.begin(), names.end());
}

bool PageAnchors::WasRead(std::string_view file_name) const {
  return pages_.count(AsciiLowered(file_name)) != 0;
}

bool PageAnchors::Finds(std::string_view file_name, std::string_view fragment) const {
  if (fragment.empty()) return true;
  const auto page = pages_.find(AsciiLowered(file_name));
  if (page == pages_.end()) return false;
  const std::unordered_set<std::string>& names = page->second;
  if (names.count(std::string(fragment)) != 0) return true;
  // The "top" test takes the decoded text, so "%54op" becomes "Top" and matches too.
  const std::string decoded = PercentDecoded(fragment);
  return names.count(decoded) != 0 || IsTop(decoded);
}

}  // namespace veltrane
