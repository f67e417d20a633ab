#include "crawl/base_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"
#include "crawl_test_support.h"

namespace veltrane {
namespace {

using testing::TempSite;

TEST(BaseDirectory, NameIsLookedUpBelowTheBaseOnlyWhereThatFindsWhatTheWholeNameFinds) {
  TempSite site;
  site.Write("site/a.htm", "A");
  site.Write("plain", "not a directory");
  const std::string root = site.Path() + "/";
  struct Case {
    std::string base;
    std::string below;     // the whole name is base + below
    std::string relative;  // the name looked up below the base; empty: the whole name
  };
  const std::vector<Case> cases = {
      {root + "site/", "a.htm", "a.htm"},
      // A name below the base must not become an absolute one.
      {root + "site/", "//a.htm", "a.htm"},
      // Not a directory prefix: "site" + "a.htm" names root/sitea.htm.
      {root + "site", "a.htm", ""},
      {root + "plain/", "a.htm", ""},
      {root + "none/", "a.htm", ""},
      {"", "a.htm", ""},
  };
  for (const Case& c : cases) {
    BaseDirectory base;
    const std::string whole = c.base + c.below;
    const BaseDirectory::Lookup lookup = base.Resolve(c.base, whole);
    if (c.relative.empty()) {
      EXPECT_EQ(lookup.Dir, AT_FDCWD) << whole;
      EXPECT_EQ(std::string(lookup.Name), whole);
      continue;
    }
    EXPECT_NE(lookup.Dir, AT_FDCWD) << whole;
    EXPECT_EQ(std::string(lookup.Name), c.relative);
    struct stat info;
    EXPECT_EQ(::fstatat(lookup.Dir, lookup.Name, &info, 0), 0) << whole;
  }
}

TEST(BaseDirectory, AnotherBaseIsHeldInPlaceOfTheFirst) {
  TempSite site;
  site.Write("one/a.htm", "1");
  site.Write("two/a.htm", "2");
  BaseDirectory base;
  for (const char* dir : {"one", "two", "one"}) {
    const std::string base_text = site.Path(dir) + "/";
    const BaseDirectory::Lookup lookup = base.Resolve(base_text, base_text + "a.htm");
    const int fd = ::openat(lookup.Dir, lookup.Name, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << dir;
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);
    ::close(fd);
    EXPECT_EQ(c, dir[1] == 'n' ? '1' : '2') << dir;
  }
}

// Directories nested below `root` to a path of more than `length` characters; returns
// the path of the deepest.
std::string NestDirectories(const std::string& root, std::size_t length) {
  const std::string level(200, 'd');
  std::string path = root;
  int dir = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  while (path.size() <= length) {
    EXPECT_EQ(::mkdirat(dir, level.c_str(), 0755), 0);
    const int next = ::openat(dir, level.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(dir);
    dir = next;
    path += "/" + level;
  }
  ::close(dir);
  return path;
}

// Removes what NestDirectories made below `root`, with the file `name` in the deepest,
// one level at a time (the whole path is too long to hand over).
void RemoveNested(const std::string& root, const std::string& name) {
  const std::string level(200, 'd');
  std::vector<int> dirs = {::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  for (;;) {
    const int next = ::openat(dirs.back(), level.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) break;
    dirs.push_back(next);
  }
  ::unlinkat(dirs.back(), name.c_str(), 0);
  for (std::size_t i = dirs.size() - 1; i > 0; --i) {
    ::close(dirs[i]);
    ::unlinkat(dirs[i - 1], level.c_str(), AT_REMOVEDIR);
  }
  ::close(dirs[0]);
}

TEST(SiteFileOpener, NameTooLongForTheFileSystemStaysMissingThoughItsPartBelowTheBaseIsShort) {
  TempSite site;
  const std::string deep = NestDirectories(site.Path(), PATH_MAX - 300);
  const std::string name(250, 'p');
  const std::string page = name + ".htm";
  {
    const int dir = ::open(site.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string below = deep.substr(site.Path().size() + 1) + "/" + page;
    // Made one level at a time: relative to the nearest held directory.
    int at = dir;
    std::size_t start = 0;
    for (std::size_t slash; (slash = below.find('/', start)) != std::string::npos;
         start = slash + 1) {
      const int next = ::openat(at, below.substr(start, slash - start).c_str(),
                                O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (at != dir) ::close(at);
      at = next;
    }
    const int fd = ::openat(at, page.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    ::close(fd);
    ::close(at);
    ::close(dir);
  }
  const std::string base = deep + "\\";
  ASSERT_LT(base.size(), static_cast<std::size_t>(PATH_MAX));
  ASSERT_GE(base.size() + page.size(), static_cast<std::size_t>(PATH_MAX));
  SiteFileOpener opener;
  const int fd = opener.Open(SiteFileName(base, page)).Fd;
  EXPECT_LT(fd, 0) << "the whole name is longer than the file system takes";
  if (fd >= 0) ::close(fd);
  RemoveNested(site.Path(), page);
}

}  // namespace
}  // namespace veltrane
