/*
 * Keeps one set of names per page and looks fragments up in it. Add, WasRead and Finds fold the
 * file name alike, so they meet the same entry; names keep their letter case.
 */
#include "crawl/page_anchors.h"

namespace veltrane {
namespace {

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsTop(std::string_view text) { return Folded(text) == "top"; }

}  // namespace

void PageAnchors::Add(std::string_view file_name, const std::vector<std::string>& names) {
  // The entry is made even when `names` is empty, so WasRead also holds for a page without
  // anchors.
  std::unordered_set<std::string>& page = pages_[Folded(file_name)];
  page.insert(names.begin(), names.end());
}

bool PageAnchors::WasRead(std::string_view file_name) const {
  return pages_.count(Folded(file_name)) != 0;
}

bool PageAnchors::Finds(std::string_view file_name, std::string_view fragment) const {
  if (fragment.empty()) return true;
  const auto page = pages_.find(Folded(file_name));
  if (page == pages_.end()) return false;
  const std::unordered_set<std::string>& names = page->second;
  // Tried before decoding, so a name that itself contains "%41" is found as written.
  if (names.count(std::string(fragment)) != 0) return true;
  const std::string decoded = PercentDecoded(fragment);
  return names.count(decoded) != 0 || IsTop(decoded);
}

std::string PageAnchors::PercentDecoded(std::string_view fragment) {
  std::string decoded;
  decoded.reserve(fragment.size());
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] == '%' && i + 2 < fragment.size() && HexValue(fragment[i + 1]) >= 0 &&
        HexValue(fragment[i + 2]) >= 0) {
      decoded.push_back(
          static_cast<char>(HexValue(fragment[i + 1]) * 16 + HexValue(fragment[i + 2])));
      // Steps over both digits, so decoded text is not decoded again: "%2541" gives "%41".
      i += 2;
      continue;
    }
    decoded.push_back(fragment[i]);
  }
  return decoded;
}

}  // namespace veltrane
