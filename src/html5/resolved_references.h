#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // What a reference is looked up by: whether it may be kept at all, and a hash of
  // its bytes.
  struct Key {
    bool MayKeep = false;
    std::uint64_t Hash = 0;
  };

  // The key of `reference`. It may be kept when it resolves the same against every
  // base of one scheme, host, port and directory: it is not empty, holds no blank or
  // control byte (which resolving would drop), and is a path (not only a query or a
  // fragment, which the base's file name and query decide) or has a scheme followed
  // by "//".
  static Key KeyOf(std::string_view reference);

  // Selects the references resolved against the directory of `base`, or an empty
  // set for it in place of the least recently used.
  void UseBase(const WebUrl& base);

  // What `reference`, whose key is `key`, resolved to against the selected
  // directory; null when it is not kept. The texts last until the directory's set is
  // given up.
  const ResolvedReference* Find(std::string_view reference, Key key) const;

  // Keeps what `reference`, whose key is `key`, resolved to against the selected
  // directory (its texts are copied), unless the directory's set is full or `key`
  // does not allow it.
  void Keep(std::string_view reference, Key key, const ResolvedReference& resolved);

 private:
  struct Slot {
    std::uint64_t Hash = 0;
    std::string_view Reference;  // empty for a free slot
    ResolvedReference Resolved;
  };

  // The references of one directory, in an open-addressed table of a power of two
  // slots, at most half of them used.
  struct Directory {
    std::string Key;
    std::uint64_t LastUse = 0;
    std::vector<Slot> Slots;
    std::size_t Used = 0;
    TextBlocks Texts;
  };

  static const Slot* SlotOf(const Directory& directory, std::string_view reference, Key key);
  static void Grow(Directory& directory);

  std::vector<std::unique_ptr<Directory>> directories_;
  Directory* current_ = nullptr;
  std::uint64_t uses_ = 0;
  std::string key_;  // room for a base's key, used again from page to page
};

}  // namespace veltrane
