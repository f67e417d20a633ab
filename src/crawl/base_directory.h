#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// The directory that a crawl's file names are formed below, held open, so that the
// file system walks only the part of each name below it. A name is looked up relative
// to it only where that finds what the whole name finds: the base ends in "/" and
// opens as a directory, and the whole name is short enough for the file system to take
// it. Everywhere else the whole name is looked up, as it is given.
class BaseDirectory {
 public:
  BaseDirectory() = default;
  BaseDirectory(const BaseDirectory&) = delete;
  BaseDirectory& operator=(const BaseDirectory&) = delete;
  ~BaseDirectory();

  // Where to look up a name: a directory descriptor (or AT_FDCWD) and the name
  // relative to it.
  struct Lookup {
    int Dir;
    const char* Name;
  };

  // Where `whole`, which begins with `base`, is looked up.
  Lookup Resolve(std::string_view base, const std::string& whole);

 private:
  // Opens `base` in place of the base held before; fd_ stays -1 where it cannot be held.
  void Hold(std::string_view base);

  std::string base_;
  bool held_ = false;
  int fd_ = -1;
};

}  // namespace veltrane
