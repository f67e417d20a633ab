#include "cli/no_links_reason.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "crawl/site_file_name.h"
#include "model/ascii.h"
#include "model/cancel_requested.h"
#include "model/regular_file.h"

namespace veltrane {
namespace {

// How much of the home page is searched for lower-case tags.
constexpr std::size_t kHintBytes = 1 << 20;
// Near names named at most.
constexpr std::size_t kMaxNearNames = 5;

// The name without its last extension: "index" of "index.htm".
std::string_view Stem(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot does not start an extension: ".htaccess" stays whole, while "a.tar.gz" gives
  // "a.tar".
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of `dir` that come near `name`: the same name or stem, letter case
// ignored, sorted, at most kMaxNearNames.
std::vector<std::string> NearNames(const std::string& dir, std::string_view name) {
  std::vector<std::string> near;
  DIR* listing = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (listing == nullptr) return near;
  const std::string folded_name = AsciiLowered(name);
  const std::string folded_stem = AsciiLowered(Stem(name));
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == ".." || entry_name == name) continue;
    if (AsciiLowered(entry_name) == folded_name || AsciiLowered(Stem(entry_name)) == folded_stem) {
      near.emplace_back(entry_name);
    }
  }
  ::closedir(listing);
  std::sort(near.begin(), near.end());
  if (near.size() > kMaxNearNames) near.resize(kMaxNearNames);
  return near;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The index page one level below `dir` that a home page may have meant: doc/index.html,
// else the only */index.html there is; empty when there is none, or more than one.
std::string IndexOneLevelDown(const std::string& dir) {
  const std::string in = dir.empty() ? "/" : dir + "/";
  if (IsRegularFile(in + "doc/index.html")) return "doc/index.html";
  DIR* listing = ::opendir(in.c_str());
  if (listing == nullptr) return {};
  std::string found;
  int count = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (!IsRegularFile(in + entry_name + "/index.html")) continue;
    found = entry_name + "/index.html";
    ++count;
  }
  ::closedir(listing);
  return count == 1 ? found : std::string();
}

// " One level down there is doc/index.html: try --home doc/index.html." for the home
// page's directory `dir`, whose name below the base directory is `dir_below`.
std::string OneLevelDownHint(const std::string& dir, std::string_view dir_below) {
  const std::string down = IndexOneLevelDown(dir);
  if (down.empty()) return {};
  const std::string named = dir_below.empty() ? down : std::string(dir_below) + "/" + down;
  return " One level down there is " + named + ": try --home " + named + ".";
}

std::string NotThereReason(const std::string& home, const SiteFileName& name, const CrawlRun& run) {
  // Not readable is not "not there": the base directory first, then the page.
  if (PermissionDenied(std::string(name.Base()))) {
    return "BASE_DIR " + run.Options.BaseDir + " cannot be read: permission denied.";
  }
  if (PermissionDenied(name.Text())) {
    return "The home page " + home + " cannot be read: permission denied.";
  }
  if (IsDirectory(name.Text())) {
    if (run.IndexFiles.empty()) {
      return "The home page " + home + " is a directory, and no index files are tried.";
    }
    return "The home page " + home + " is a directory without any of the index files.";
  }
  std::string line = "The home page " + home + " is not there";
  const std::string_view text = name.Text();
  const std::size_t slash = text.rfind('/');
  const std::string dir(text.substr(0, slash == std::string_view::npos ? 0 : slash));
  const std::string_view file = slash == std::string_view::npos ? text : text.substr(slash + 1);
  const std::string_view below = name.BelowBase();
  const std::size_t below_slash = below.rfind('/');
  const std::string down = OneLevelDownHint(
      dir, below.substr(0, below_slash == std::string_view::npos ? 0 : below_slash));
  if (file.empty()) return line + "." + down;
  const std::vector<std::string> near = NearNames(dir, file);
  if (near.empty()) return line + "." + down;
  line += "; near names that are: ";
  for (std::size_t i = 0; i < near.size(); ++i) line += (i > 0 ? ", " : "") + near[i];
  return line + "." + down;
}

// True when the first bytes of the file hold a lower-case "<a " tag. The file is
// opened as the crawl opens pages: only a regular file.
bool HoldsLowerCaseLinkTags(const std::string& file_name) {
  int error = 0;
  std::size_t size = 0;
  const int fd = OpenRegularFileAt(AT_FDCWD, file_name.c_str(), error, size);
  if (fd < 0) return false;
  std::string bytes(kHintBytes, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return bytes.find("<a ") != std::string::npos;
}

}  // namespace

std::string NoLinksReason(const CrawlRun& run, const SiteMap& map) {
  if (CancelRequested || map.Root == nullptr) return "";
  const std::string home = map.Root->Path.Empty() ? "/" : map.Root->Path.ToString();
  const std::string base(SiteFileName(map.FileBaseDir(), "").Base());
  if (!IsDirectory(base)) {
    if (PermissionDenied(base)) {
      return "BASE_DIR " + run.Options.BaseDir + " cannot be read: permission denied.";
    }
    return "BASE_DIR " + run.Options.BaseDir + " is not a directory.";
  }
  const SiteFileName name(map.FileBaseDir(), map.Root->Path.View());
  if (!map.Root->Exists) return NotThereReason(home, name, run);
  if (map.Visited.Size() == 0) {
    return "The home page " + home + " is not an HTML page by its name, so it is not read.";
  }
  std::string line = "The home page " + home + " holds no link.";
  if (!run.Options.Html5 && HoldsLowerCaseLinkTags(name.Text())) {
    line += " Its tags are in lower case (\"<a \"): try --html5.";
  }
  return line;
}

}  // namespace veltrane
