/*
 * Turns the bytes of a fuzz input into a small tree of files on disk. Parse only cuts the text
 * into header fields and entries, without judging where a name leads. Make then takes the entries
 * in order, drops those whose name or link target would lead out of the directory, makes the
 * parents and creates the entry itself. Failures are not reported: an entry that is refused or
 * cannot be made is passed over and the next one tried.
 */
#include "fuzz_site.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "crawl/index_file_names.h"

namespace veltrane::fuzz {
namespace {

constexpr std::size_t kMaxName = 200;

// Targets outside the site that a link may name: devices that never end or never
// fill, and files of the system that open but fail or change as they are read.
constexpr std::string_view kOutsideTargets[] = {
    "/dev/null", "/dev/zero", "/dev/full", "/dev/tty", "/proc/self/mem", "/proc/self/status",
};

// True when `name` is relative, holds no NUL and no ".." component, and is not too long.
bool StaysInside(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || name.front() == '/') return false;
  // The system calls take C strings, which end at the first NUL, so the path made would not be the
  // one checked here.
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// True when the relative `target` of a symbolic link at `link` (below the site's
// directory) names something inside the site: its ".." never climbs above it.
bool LinkStaysInside(std::string_view link, std::string_view target) {
  if (target.empty() || target.size() > kMaxName || target.front() == '/') return false;
  if (target.find('\0') != std::string_view::npos) return false;
  // Each slash in `link` counts as one directory to climb out of. For a link "a/b/l" depth starts
  // at 2: "../../x" takes it to 1, 0 and back to 1 and passes, while "../../../x" reaches -1 and
  // is refused.
  long depth = 0;
  for (char c : link) depth += c == '/';
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t end = target.find('/', start);
    if (end == std::string_view::npos) end = target.size();
    const std::string_view component = target.substr(start, end - start);
    if (component == "..") {
      if (--depth < 0) return false;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

// The fixed targets must match whole; any other absolute path is turned down by LinkStaysInside.
bool AllowedTarget(std::string_view link, std::string_view target) {
  for (std::string_view outside : kOutsideTargets) {
    if (target == outside) return true;
  }
  return LinkStaysInside(link, target);
}

// Makes every directory above `path` (relative to dir); false when one cannot be.
bool MakeParents(const std::string& dir, const std::string& name) {
  for (std::size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    const std::string parent = dir + "/" + name.substr(0, slash);
    // A name already there passes even when it is a file; what is to be made below it then fails,
    // and the entry is left out.
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// O_EXCL lets the first entry of a name win and keeps the write from going through a symbolic link
// made earlier. The mode is set only after the content is written, and by fchmod, so the umask
// does not alter it.
void WriteFile(const std::string& path, const std::string& content, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, mode);
  ::close(fd);
}

void MakeSocket(const std::string& path) {
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  // A path that fills sun_path would leave no room for the closing NUL, which comes from the
  // memset.
  if (path.size() >= sizeof address.sun_path) return;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
}

// The leading decimal digits of `text`, at most a billion.
long Number(std::string_view text) {
  long value = 0;
  for (char c : text) {
    // Tested before the multiplication, so that a long run of digits cannot overflow even a 32-bit
    // long.
    if (c < '0' || c > '9' || value > 100000000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

FuzzSite FuzzSite::Parse(std::string_view input) {
  FuzzSite site;
  const std::size_t header_end = input.find('\n');
  const std::string_view header = input.substr(0, header_end);
  const std::size_t tab1 = header.find('\t');
  site.Home = std::string(header.substr(0, tab1));
  if (tab1 != std::string_view::npos) {
    const std::string_view after = header.substr(tab1 + 1);
    const std::size_t tab2 = after.find('\t');
    site.Host = std::string(after.substr(0, tab2));
    if (tab2 != std::string_view::npos) {
      const std::string_view last = after.substr(tab2 + 1);
      const std::size_t tab3 = last.find('\t');
      site.Scheme = std::string(last.substr(0, tab3));
      if (tab3 != std::string_view::npos) {
        const std::string_view cancel_and_index = last.substr(tab3 + 1);
        // Number stops at the tab, so the index list behind it does no harm.
        site.CancelAtPump = Number(cancel_and_index);
        const std::size_t tab4 = cancel_and_index.find('\t');
        std::string refused;
        if (tab4 != std::string_view::npos) {
          site.IndexFilesGiven =
              ParseIndexFileList(cancel_and_index.substr(tab4 + 1), site.IndexFiles, refused);
        }
      }
    }
  }
  if (header_end == std::string_view::npos) return site;
  std::string_view rest = input.substr(header_end + 1);
  // Lines between the header and the first "@" line belong to no entry and are skipped.
  if (rest.empty() || rest.front() != '@') {
    const std::size_t first = rest.find("\n@");
    if (first == std::string_view::npos) return site;
    rest.remove_prefix(first + 1);
  }
  while (!rest.empty()) {
    // rest starts with "@".
    const std::size_t next = rest.find("\n@");
    // For "@f a\nhi\n@d b" next is 7, the piece is "f a\nhi" and rest becomes "@d b". The line end
    // before the next "@" is thus no part of the content, while the last entry keeps its own.
    const std::string_view piece = rest.substr(1, next == std::string_view::npos ? next : next - 1);
    rest.remove_prefix(next == std::string_view::npos ? rest.size() : next + 1);
    if (piece.size() < 3 || piece[1] != ' ') continue;
    const std::size_t name_end = piece.find('\n');
    Entry entry;
    entry.Kind = piece[0];
    entry.Name =
        std::string(piece.substr(2, name_end == std::string_view::npos ? name_end : name_end - 2));
    if (name_end != std::string_view::npos) entry.Content = std::string(piece.substr(name_end + 1));
    site.Entries.push_back(std::move(entry));
  }
  return site;
}

void FuzzSite::Make(const std::string& dir) const {
  for (const Entry& entry : Entries) {
    // Parents are made before the kind is looked at, so an unknown kind or a refused link still
    // leaves its directories behind.
    if (!StaysInside(entry.Name) || !MakeParents(dir, entry.Name)) continue;
    const std::string path = dir + "/" + entry.Name;
    switch (entry.Kind) {
      case 'f':
        WriteFile(path, entry.Content, 0644);
        break;
      case 'u':
        WriteFile(path, entry.Content, 0);
        break;
      case 'd':
        ::mkdir(path.c_str(), 0755);
        break;
      case 'l': {
        const std::string target = entry.Content.substr(0, entry.Content.find('\n'));
        if (AllowedTarget(entry.Name, target)) (void)::symlink(target.c_str(), path.c_str());
        break;
      }
      case 'p':
        ::mkfifo(path.c_str(), 0644);
        break;
      case 's':
        MakeSocket(path);
        break;
      default:
        break;
    }
  }
}

}  // namespace veltrane::fuzz
