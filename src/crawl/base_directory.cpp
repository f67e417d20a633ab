#include "crawl/base_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace veltrane {

BaseDirectory::~BaseDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

BaseDirectory::Lookup BaseDirectory::Resolve(std::string_view base, const std::string& whole) {
  const Lookup as_given{AT_FDCWD, whole.c_str()};
  // A name the file system refuses for its length is refused whole, as before.
  if (base.empty() || base.back() != '/' || whole.size() >= PATH_MAX) return as_given;
  if (!held_ || base != base_) Hold(base);
  if (fd_ < 0) return as_given;
  // Slashes that follow the base's own only separate; a name relative to a directory
  // must not begin with one.
  std::size_t below = base.size();
  while (below < whole.size() && whole[below] == '/') ++below;
  return Lookup{fd_, whole.c_str() + below};
}

void BaseDirectory::Hold(std::string_view base) {
  if (fd_ >= 0) ::close(fd_);
  base_.assign(base);
  held_ = true;
  const bool usable = base_.size() < PATH_MAX && base_.find('\0') == std::string::npos;
  fd_ = usable ? ::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
}

}  // namespace veltrane
