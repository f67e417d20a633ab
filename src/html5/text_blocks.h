#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace veltrane {

// Copies of texts, kept in blocks of a few kilobytes instead of a string each; a
// copy's view lasts as long as the blocks, moved or not. Not copyable: a copy would
// not hold the views handed out.
class TextBlocks {
 public:
  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;
  TextBlocks(TextBlocks&& other) noexcept { *this = std::move(other); }
  TextBlocks& operator=(TextBlocks&& other) noexcept;
  ~TextBlocks() = default;

  // A copy of `text`; an empty text is an empty view.
  std::string_view Keep(std::string_view text);
  // Forgets every text; the views handed out end.
  void Clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // in the last of blocks_
  std::size_t room_ = 0;  // bytes after free_
};

}  // namespace veltrane
