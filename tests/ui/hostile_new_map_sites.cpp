#include "hostile_new_map_sites.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace veltrane::testing::hostile_sites {
namespace fs = std::filesystem;

// index.htm linking a.htm (there) and gone.htm (not), in `dir` + "/" + `sub`.
void WriteSmallSite(const ScratchDirectory& dir, const std::string& sub) {
  dir.Write(sub + "/index.htm", "<A HREF=\"a.htm\">a</A> <A HREF=\"gone.htm\">g</A>");
  dir.Write(sub + "/a.htm", "<IMG SRC=\"index.htm\">");
}

namespace {

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  ASSERT_LT(path.size(), sizeof address.sun_path);
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

}  // namespace

// A home page of every hostile kind of file a site can hold, beside index.htm.
void WriteOddHomePages(const ScratchDirectory& dir) {
  WriteSmallSite(dir, "site");
  const std::string site = dir.Path("site");
  fs::create_directory(site + "/dir.htm");
  ASSERT_EQ(::mkfifo((site + "/fifo.htm").c_str(), 0644), 0);
  MakeSocket(site + "/sock.htm");
  fs::create_symlink("nowhere.htm", site + "/dangling.htm");
  fs::create_symlink("/proc/self/mem", site + "/mem.htm");
  fs::create_symlink("loop2.htm", site + "/loop.htm");
  fs::create_symlink("loop.htm", site + "/loop2.htm");
  dir.Write("site/empty.htm", "");
  dir.Write("site/caf\xC3\xA9 \"q\".htm", "<A HREF=\"index.htm\"><A HREF=\"\xFF.gif\">");
  dir.Write("site/a&b [*] <b>c</b>.htm", "<A HREF=\"index.htm\">");
}

// Links and pages whose hosts and schemes are odd, against the site fields.
void WriteOddHostSite(const ScratchDirectory& dir) {
  dir.Write("site/index.htm",
            "<A HREF=\"http://www.club.org/a.htm\">"
            "<A HREF=\"HTTP://WWW.CLUB.ORG/b.htm\">"
            "<A HREF=\"ftp://www.club.org/c.htm\">"
            "<A HREF=\"http://caf\xC3\xA9.org/d.htm\">"
            "<A HREF=\"http://\xFF\xFE/e.htm\">"
            "<A HREF=\"h t\"tp://x/f.htm\">"
            "<A HREF=\"://nohost\">"
            "<A HREF=\"http:///g.htm\">"
            "<A HREF=\"a.htm\">");
  dir.Write("site/a.htm", "<A HREF=\"//www.club.org/index.htm\">");
}

// A page of 200 MB: text full of "<" that starts no link, a link at each end.
void WriteHugePage(const ScratchDirectory& dir) {
  std::string block;
  while (block.size() < (1u << 20)) block += "<p>Lorem ipsum < b <i>dolor</i> <a href=no.htm ";
  std::ofstream page(dir.Path("index.htm"), std::ios::binary);
  page << "<A HREF=\"first.htm\">";
  for (int i = 0; i < 200; ++i)
    page.write(block.data(), static_cast<std::streamsize>(block.size()));
  page << "<IMG SRC=\"last.gif\">";
  page.close();
  dir.Write("last.gif", "GIF");
}

// One page with 100,000 links, every tenth to a file that is there.
void WriteManyLinks(const ScratchDirectory& dir) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<A HREF=\"p" + std::to_string(i) + ".htm\">x</A>\n";
  dir.Write("index.htm", page);
  for (int i = 0; i < 100000; i += 10000) dir.Write("p" + std::to_string(i) + ".htm", "");
}

// index.htm -> c1.htm -> ... -> c2000.htm, each page also linking the home page.
void WriteChain(const ScratchDirectory& dir) {
  dir.Write("index.htm", "<A HREF=\"c1.htm\">");
  for (int i = 1; i <= 2000; ++i)
    dir.Write("c" + std::to_string(i) + ".htm",
              "<A HREF=\"c" + std::to_string(i + 1) + ".htm\"><A HREF=\"index.htm\">");
}

// Pages of binary bytes: NUL bytes, bytes above 127, a truncated tag at the end.
void WriteBinaryPages(const ScratchDirectory& dir) {
  std::string noise;
  for (int i = 0; i < 70000; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
  dir.Write("index.htm", "<A HREF=\"bin.gif\"><A HREF=\"bin.htm\">" + noise);
  dir.Write("bin.gif", noise);
  dir.Write("bin.htm", noise + "<A HREF=\"\x80\x81\xFF.htm\"><A HREF=\"cut");
}

// Link names of control characters, line ends, direction marks and combining
// marks, a target of 100,000 characters and one of 255 bytes above 127.
void WriteOddNames(const ScratchDirectory& dir) {
  const std::string names[] = {"tab\there.htm",
                               "cr\rlf\n.htm",
                               "\x1B[31mred.htm",
                               "\xE2\x80\xAEmth.exe",
                               "e\xCC\x81\xCC\x81\xCC\x81.htm",
                               "\xF0\x9F\x98\x80.htm",
                               "\xED\xA0\x80.htm",
                               std::string(100000, 'a'),
                               std::string(255, '\xE9'),
                               "%00.htm",
                               "%FF%FE.htm"};
  std::string page;
  for (const std::string& name : names) page += "<A HREF=\"" + name + "\">x</A>\n";
  dir.Write("index.htm", page);
  dir.Write("tab\there.htm", "<A HREF=\"index.htm\">");
  dir.Write("\xF0\x9F\x98\x80.htm", "");
  dir.Write("\xED\xA0\x80.htm", "");
}

}  // namespace veltrane::testing::hostile_sites
