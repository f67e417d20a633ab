#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html5/text_blocks.h"
#include "html5/web_url.h"

namespace veltrane {

// Where a reference leads, as the HTML5 link source records it: the texts of its
// address, whether it is off the site, and its whole address without the fragment
// (empty on the site).
struct ResolvedReference {
  std::string_view Scheme;
  std::string_view Host;
  std::string_view Path;
  bool Offsite = false;
  std::string_view WholeAddress;
};

// The references resolved against the pages of the latest few directories, by their
// text: the pages of one directory link to the same files again and again, and a
// reference that MayKeep allows resolves the same against each of them.
class ResolvedReferences {
 public:
  // True when `reference` resolves the same against every base of one scheme, host,
  // port and directory: it is not empty, holds no blank or control byte (which
  // resolving would drop), and is a path (not only a query or a fragment, which the
  // base's file name and query decide) or has a scheme followed by "//".
  static bool MayKeep(std::string_view reference);

  // Selects the references resolved against the directory of `base`, or an empty
  // set for it in place of the least recently used.
  void UseBase(const WebUrl& base);

  // What `reference` resolved to against the selected directory; null when it is not
  // kept. The texts last until the directory's set is given up.
  const ResolvedReference* Find(std::string_view reference) const;

  // Keeps what `reference` resolved to against the selected directory (its texts
  // are copied), unless the directory's set is full.
  void Keep(std::string_view reference, const ResolvedReference& resolved);

 private:
  struct Directory {
    std::string Key;
    std::uint64_t LastUse = 0;
    std::unordered_map<std::string_view, ResolvedReference> References;
    TextBlocks Texts;
  };

  std::vector<std::unique_ptr<Directory>> directories_;
  Directory* current_ = nullptr;
  std::uint64_t uses_ = 0;
  std::string key_;  // room for a base's key, used again from page to page
};

}  // namespace veltrane
