/*
 * Writes a linked site into a fresh temporary directory and removes it again. A page's directory
 * and file name are both computed from its number, so links and files agree without a table,
 * provided the same `pages` is passed throughout. The constructor makes the directories first,
 * because opening a file for writing does not create them.
 */
#include "report_bench_site.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace veltrane::bench {
namespace {

constexpr int kPagesPerDir = 1000;

// Page n's own scrambled number: names that follow no order, as on a real site, so
// that the pages are met in no order of their names either.
std::uint32_t Scrambled(int n) { return static_cast<std::uint32_t>(n) * 2654435761u; }

std::string DirOf(int n, int pages) {
  // Rounds up, so 2,500 pages give 3 directories, d0 to d2, the same ones the constructor creates.
  // `pages` must be at least 1, or the modulus below would be zero.
  const int dirs = (pages + kPagesPerDir - 1) / kPagesPerDir;
  return "d" + std::to_string(Scrambled(n) % static_cast<std::uint32_t>(dirs));
}

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// The multiplier in Scrambled is odd, so no two page numbers give the same 32-bit value and file
// names cannot collide.
std::string PagePath(int n, int pages) {
  return "/" + DirOf(n, pages) + "/p" + Hex(Scrambled(n)) + ".htm";
}

const char kFiller[] =
    "<P>The club rides every Saturday from the old mill on Brook Lane. Riders of every pace are "
    "welcome; the route is chosen on the morning, after a look at the weather and the lanes.</P>\n";

}  // namespace

std::string ReportBenchSite::PageText(int n, int pages) {
  std::string text = "<HTML><HEAD><TITLE>Page " + std::to_string(n) + "</TITLE></HEAD><BODY>\n";
  text += kFiller;
  // The pages form a binary tree; of 10 pages, page 4 links to 9 but not to 10, which is out of
  // range.
  for (int child : {2 * n + 1, 2 * n + 2}) {
    if (child < pages) text += "<A HREF=\"" + PagePath(child, pages) + "\">next</A>\n";
  }
  text += kFiller;
  text += "<IMG SRC=\"/" + DirOf(n, pages) + "/pic.gif\">\n";
  // n / 2 never exceeds n, so the target exists: page 7 links to 3, page 0 to itself.
  text += "<A HREF=\"" + PagePath(n / 2, pages) + "\">up</A> <A HREF=\"" + PagePath(0, pages) +
          "\">home</A>\n";
  if (n % 50 == 0) text += "<A HREF=\"/gone/g" + std::to_string(n) + ".htm\">gone</A>\n";
  if (n % 30 == 0) text += "<A HREF=\"http://other.example/x.htm\">away</A>\n";
  for (int i = 0; i < 6; ++i) text += kFiller;
  text += "</BODY></HTML>\n";
  return text;
}

ReportBenchSite::ReportBenchSite(int pages) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "veltrane-report-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  dir_ = pattern + "/";
  for (int d = 0; d * kPagesPerDir < pages; ++d) {
    const std::string sub = dir_ + "d" + std::to_string(d);
    std::filesystem::create_directory(sub);
    std::ofstream(sub + "/pic.gif", std::ios::binary) << "GIF89a";
  }
  for (int n = 0; n < pages; ++n) {
    std::ofstream(dir_ + PagePath(n, pages).substr(1), std::ios::binary) << PageText(n, pages);
  }
  std::ofstream(dir_ + "index.htm", std::ios::binary)
      << "<A HREF=\"" << PagePath(0, pages) << "\">start</A>\n";
}

ReportBenchSite::~ReportBenchSite() {
  // With an error code, remove_all reports a file system failure there instead of throwing out of
  // the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace veltrane::bench
