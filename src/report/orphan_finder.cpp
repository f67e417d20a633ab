#include "report/orphan_finder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_set>
#include <utility>

#include "crawl/site_file_name.h"
#include "report/linked_target.h"

namespace veltrane {
namespace {

using FileId = std::pair<dev_t, ino_t>;

bool IdOf(const std::string& name, FileId& id) {
  struct stat st;
  // stat follows symbolic links, so a link the crawl opened yields the id of its target, and the
  // target counts as reached.
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

// The files a link names, by device and inode: those the crawl opened, and those
// that are there but were missing for want of permission to read them.
std::set<FileId> ReachedFiles(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                              const std::string& base) {
  std::set<FileId> reached;
  std::unordered_set<std::string> names;
  ForEachNodeFacts(map, name_on_disk, [&](const NodeFacts& facts) {
    if (!facts.HasFileName) return;
    std::string name(facts.FileName);
    if (facts.Kind != NodeKind::Missing && facts.Node->FoundIgnoringCase &&
        !facts.NameOnDisk.empty()) {
      name = base + facts.NameOnDisk;
    }
    if (!names.insert(name).second) return;
    FileId id;
    if (IdOf(name, id)) reached.insert(id);
  });
  return reached;
}

// Adds `dir` (below the base, ending in "/") and every directory above it to `linked`.
void AddWithParents(std::string dir, std::unordered_set<std::string>& linked) {
  while (linked.insert(dir).second && !dir.empty()) {
    dir.pop_back();
    const std::size_t slash = dir.rfind('/');
    dir.erase(slash == std::string::npos ? 0 : slash + 1);
  }
}

// Lists every regular file below `base` (not following symbolic links) whose id
// is not in `reached`; the directories that hold one that is go to `linked`, and
// those that cannot be opened to `unread`.
std::vector<std::string> UnreachedFiles(const std::string& base, const std::set<FileId>& reached,
                                        std::vector<UnreadDirectory>& unread,
                                        std::unordered_set<std::string>& linked) {
  std::vector<std::string> orphans;
  std::set<FileId> seen_dirs;
  std::vector<std::string> pending{""};  // directories below base, "" is base itself
  while (!pending.empty()) {
    std::string rel = std::move(pending.back());
    pending.pop_back();
    std::string dir_name = base + rel;
    if (!rel.empty()) dir_name.pop_back();  // a final "/" would make the kernel follow a link
    // Base itself may be given through a symbolic link; nothing below it is followed.
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (rel.empty() ? 0 : O_NOFOLLOW);
    int fd = open(dir_name.c_str(), flags);
    if (fd < 0) {
      unread.push_back({rel.empty() ? std::string("/") : rel, errno});
      AddWithParents(rel, linked);  // what it holds is not known: no group above it
      continue;
    }
    struct stat dir_st;
    if (fstat(fd, &dir_st) != 0 || !seen_dirs.insert({dir_st.st_dev, dir_st.st_ino}).second) {
      close(fd);
      continue;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      close(fd);
      continue;
    }
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        pending.push_back(rel + name + "/");
      } else if (S_ISREG(st.st_mode) && reached.count({st.st_dev, st.st_ino}) == 0) {
        orphans.push_back(rel + name);
      } else if (S_ISREG(st.st_mode)) {
        AddWithParents(rel, linked);
      }
    }
    closedir(dir);
  }
  std::sort(orphans.begin(), orphans.end());
  return orphans;
}

}  // namespace

std::vector<std::string> FindOrphans(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                                     std::vector<UnreadDirectory>* unread,
                                     std::unordered_set<std::string>* linked_directories) {
  std::string base(SiteFileName(map.FileBaseDir(), "").Base());
  if (!base.empty() && base.back() != '/') base.push_back('/');
  std::set<FileId> reached = ReachedFiles(map, name_on_disk, base);
  std::vector<UnreadDirectory> not_read;
  std::unordered_set<std::string> linked;
  std::vector<std::string> orphans = UnreachedFiles(base, reached, not_read, linked);
  std::sort(not_read.begin(), not_read.end(),
            [](const UnreadDirectory& a, const UnreadDirectory& b) { return a.Name < b.Name; });
  if (unread != nullptr) *unread = std::move(not_read);
  if (linked_directories != nullptr) *linked_directories = std::move(linked);
  return orphans;
}

namespace {

// The topmost directory above `name` (below the base, ending in "/") that is not in
// `linked`; empty when every directory above it is.
std::string_view UnlinkedDirectoryOf(std::string_view name,
                                     const std::unordered_set<std::string>& linked) {
  for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
       slash = name.find('/', slash + 1)) {
    const std::string_view dir = name.substr(0, slash + 1);
    if (linked.count(std::string(dir)) == 0) return dir;
  }
  return {};
}

// The orphans one a line, a directory of several files none of which is reached
// as one line when `linked` is given.
void AppendOrphanLines(std::string& text, const std::vector<std::string>& orphans,
                       const std::unordered_set<std::string>* linked) {
  for (std::size_t i = 0; i < orphans.size();) {
    const std::string_view dir =
        linked != nullptr ? UnlinkedDirectoryOf(orphans[i], *linked) : std::string_view();
    // The names below one directory stand together in byte order; a directory of
    // one file shows the file.
    std::size_t files = 0;
    const std::string shown(dir);
    while (!dir.empty() && i + files < orphans.size() &&
           orphans[i + files].compare(0, shown.size(), shown) == 0) {
      ++files;
    }
    if (files <= 1) {
      text.append("  ").append(orphans[i++]).append("\n");
      continue;
    }
    i += files;
    text.append("  ").append(shown).append(" (").append(GroupedNumber(files)).append(" files)\n");
  }
}

}  // namespace

std::string OrphansText(const std::vector<std::string>& orphans,
                        const std::vector<UnreadDirectory>& unread,
                        const std::unordered_set<std::string>* linked_directories) {
  std::string text;
  if (orphans.empty()) {
    text = "No orphans: every file below the base directory is linked\n";
  } else {
    text = "Orphans (files below the base directory that no link reaches): ";
    text.append(std::to_string(orphans.size())).append("\n");
    AppendOrphanLines(text, orphans, linked_directories);
  }
  if (unread.empty()) return text;
  text.append("Directories below the base directory that could not be read: ")
      .append(std::to_string(unread.size()))
      .append("\n");
  for (const UnreadDirectory& dir : unread) {
    const std::string why = dir.Error == EACCES ? "permission denied" : std::strerror(dir.Error);
    text.append("  ").append(dir.Name).append("  (").append(why).append(")\n");
  }
  return text;
}

}  // namespace veltrane
