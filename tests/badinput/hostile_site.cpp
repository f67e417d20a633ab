/*
 * Builds on disk a site of files that are hard to open, read or name, and states the tree that a
 * crawl of it must give. TreeOf flattens a crawled map into the same kind of node list, and
 * MapFileText renders such a list as the bytes of a saved map, so a test can compare either form
 * with the expected tree. The comparison and printing functions at the end serve the test
 * framework's assertions. The links written into the home page and the nodes listed further down
 * are in the same order and have to be changed together.
 */
#include "hostile_site.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <random>

#include "common/tree_lines.h"
#include "model/link_node.h"

namespace veltrane::testing {
namespace fs = std::filesystem;

std::vector<ExpectedNode> TreeOf(SiteMap& map) {
  std::vector<ExpectedNode> tree;
  // The walk's position is kept in the map itself, so the map cannot be const here, and a node has
  // to be read before WalkStep moves on.
  map.StartWalk();
  do {
    tree.push_back({map.Depth, KindLetter(*map.Cursor), DisplayText(*map.Cursor)});
  } while (map.WalkStep());
  return tree;
}

std::string MapFileText(const std::vector<ExpectedNode>& tree) {
  std::string text = "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link\r\n\r\n";
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const ExpectedNode& node = tree[i];
    // A node at depth 3 gets two bars before its branch. The bar is drawn even where the ancestor
    // at that level has no later sibling.
    for (int level = 2; level <= node.depth; ++level) text += "\xB3    ";
    if (node.depth > 0) {
      bool has_next = false;
      // Looks for a later sibling. The scan ends at the first shallower node, where the parent's
      // children end. With depths 1, 2, 2, 1 the first node of depth 2 finds the second and gets a
      // tee, while the second stops at the last node and gets a corner.
      for (std::size_t j = i + 1; j < tree.size() && tree[j].depth >= node.depth; ++j) {
        if (tree[j].depth == node.depth) {
          has_next = true;
          break;
        }
      }
      text += has_next ? "\xC3\xC4\xC4\xC4\xC4" : "\xC0\xC4\xC4\xC4\xC4";
    }
    if (node.kind == "M") {
      text += "#" + node.text + "#";
    } else if (node.kind == "C") {
      text += "(" + node.text + ")";
    } else if (node.kind == "O") {
      text += "\"" + node.text + "\"";
    } else {
      text += node.text;
    }
    text += "\r\n";
  }
  return text;
}

namespace {

// Leaves a socket file at the path: bind creates it, and closing the descriptor does not remove
// it.
void MakeSocket(const std::string& path) {
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  // A path that just fills sun_path is refused too, because the zeroed byte after the copied text
  // has to end it.
  if (path.size() >= sizeof address.sun_path) std::abort();
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::abort();
  }
  ::close(fd);
}

// 64 KB of random bytes, NUL bytes among them, with no "<": no tag can start there.
std::string RandomBytesWithoutTags() {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261222);
  std::string bytes(64 * 1024, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() & 0xFF);
    if (c == '<') c = '\0';
  }
  return bytes + std::string(100, '\0');
}

}  // namespace

std::vector<ExpectedNode> MakeHostileSite(const ScratchDirectory& dir) {
  const std::string site = dir.Path("site");
  // If a crawl read this page, escaped.htm would turn up in the tree as an extra node, which the
  // comparison would show.
  dir.Write("outside.htm", "<A \"escaped.htm\">");
  // The length is passed because the name holds a NUL, where a plain C string would end: 3 + 1 + 8
  // bytes make 12.
  const std::string nul_name("nul\0name.htm", 12);
  const std::string links[] = {
      "dir.htm",
      "fifo.htm",
      "sock.htm",
      "dangling.htm",
      "loop.htm",
      "locked.htm",
      "index.htm/x.htm",
      "mem.htm",
      "empty.htm",
      "binary.htm",
      "caf\xC3\xA9.htm",
      "CAF\xC3\xA9.HTM",
      "\xFF\xFE.htm",
      "my%20page.htm",
      "my page.htm",
      "q'uote.htm",
      "a%22b.htm",
      "../outside.htm",
      "%2e%2e/outside.htm",
      "sub/../../outside.htm",
      "http://site/../outside.htm",
      "sub%2f..%2f..%2foutside.htm",
  };
  std::string home;
  for (const std::string& link : links) home += "<A HREF=\"" + link + "\">x</A>\n";
  dir.Write("site/index.htm", home);
  fs::create_directory(site + "/dir.htm");
  fs::create_directory(site + "/sub");
  // Opening a FIFO for reading blocks until a writer comes, so a crawl that simply opened this one
  // would hang.
  if (::mkfifo((site + "/fifo.htm").c_str(), 0644) != 0) std::abort();
  MakeSocket(site + "/sock.htm");
  fs::create_symlink("nowhere.htm", site + "/dangling.htm");
  // The two links point at each other, so resolving either name fails.
  fs::create_symlink("loop2.htm", site + "/loop.htm");
  fs::create_symlink("loop.htm", site + "/loop2.htm");
  dir.Write("site/locked.htm", "<IMG \"from-locked.gif\">");
  ::chmod((site + "/locked.htm").c_str(), 0);
  // Opens as a regular file but fails its first read, for root too.
  fs::create_symlink("/proc/self/mem", site + "/mem.htm");
  dir.Write("site/empty.htm", "");
  // Two tags lie between the random stretches: a link whose name holds a NUL, expected missing,
  // and an image whose name is not valid UTF-8, expected found because the file is written next.
  dir.Write("site/binary.htm", RandomBytesWithoutTags() + "<A \"" + nul_name +
                                   "\"> <IMG \"\xC3\x28.gif\">" + RandomBytesWithoutTags());
  dir.Write("site/\xC3\x28.gif", "GIF");
  dir.Write("site/caf\xC3\xA9.htm", "");
  dir.Write("site/\xFF\xFE.htm", "");
  dir.Write("site/my page.htm", "");
  dir.Write("site/q'uote.htm", "");
  dir.Write("site/a\"b.htm", "");

  // Permission bits do not stop root from reading locked.htm, so for root the page is ordinary and
  // the image it names appears below it as missing.
  const bool root_reads_anything = ::geteuid() == 0;
  std::vector<ExpectedNode> tree = {
      {0, "-", "index.htm"}, {1, "M", "dir.htm"},      {1, "M", "fifo.htm"},
      {1, "M", "sock.htm"},  {1, "M", "dangling.htm"}, {1, "M", "loop.htm"},
  };
  if (root_reads_anything) {
    tree.push_back({1, "-", "locked.htm"});
    tree.push_back({2, "M", "from-locked.gif"});
  } else {
    tree.push_back({1, "M", "locked.htm"});
  }
  // The display text can differ from the link as written: "my page.htm" loses its space and so
  // misses the file, and the full address on host "site" is shown as a relative path with a
  // backslash. The upper-case spelling of the accented name counts as circular, since the accented
  // letter has the same bytes in both.
  const std::vector<ExpectedNode> rest = {
      {1, "M", "index.htm/x.htm"},
      {1, "-", "mem.htm"},
      {1, "-", "empty.htm"},
      {1, "-", "binary.htm"},
      {2, "M", nul_name},
      {2, "-", "\xC3\x28.gif"},
      {1, "-", "caf\xC3\xA9.htm"},
      {1, "C", "CAF\xC3\xA9.HTM"},
      {1, "-", "\xFF\xFE.htm"},
      {1, "-", "my%20page.htm"},
      {1, "M", "mypage.htm"},
      {1, "-", "q'uote.htm"},
      {1, "-", "a%22b.htm"},
      {1, "M", "../outside.htm"},
      {1, "M", "%2e%2e/outside.htm"},
      {1, "M", "sub/../../outside.htm"},
      {1, "M", "..\\outside.htm"},
      {1, "M", "sub%2f..%2f..%2foutside.htm"},
  };
  tree.insert(tree.end(), rest.begin(), rest.end());
  return tree;
}

bool operator==(const ExpectedNode& a, const ExpectedNode& b) {
  return a.depth == b.depth && a.kind == b.kind && a.text == b.text;
}

void PrintTo(const ExpectedNode& node, std::ostream* out) {
  *out << node.depth << " " << node.kind << " ";
  // Taking the bytes as unsigned keeps the index c >> 4 within 0 to 15; a signed byte such as 0xC3
  // would be negative. That byte prints as \xC3.
  for (unsigned char c : node.text) {
    if (c >= 32 && c < 127) {
      *out << c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      *out << "\\x" << kHex[c >> 4] << kHex[c & 15];
    }
  }
}

}  // namespace veltrane::testing
