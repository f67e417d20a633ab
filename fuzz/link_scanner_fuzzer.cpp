// Feeds arbitrary bytes to the link scanner as a page, the page's Path, Host and
// Scheme and the site's host drawn from the input too, and holds every link and
// every top-level byte (and whether each link names an HTML page) against a plain
// second reading of the scanner's rules. With an odd number of "x" bytes the scanner
// also hands each link's whole address, which must change nothing else and begin with
// the link's scheme in lower case and "://".
//
// Input: six lines, then the page:
//   page path / page host / page scheme / site host /
//   number of "x" bytes put before the page (to cross the reader's buffer) /
//   the top-level byte while which Cancel is pressed (0: never)

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crawl/crawl_progress.h"
#include "crawl/link_scanner.h"
#include "crawl/page_reader.h"
#include "crawl/site_crawl.h"
#include "crawl/site_file_name.h"
#include "fuzz_input.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "page_in_memory.h"
#include "reference_scanner.h"

namespace veltrane::fuzz {
namespace {

constexpr long kMaxFiller = 200000;

class CountingProgress : public CrawlProgress {
 public:
  explicit CountingProgress(long cancel_at_pump) : cancel_at_pump_(cancel_at_pump) {}
  void SetStatus(const Str255&) override {}
  void InvalidateStatus() override {}
  void PumpMessages() override {
    if (++pumps_ == cancel_at_pump_) CancelRequested = true;
  }
  long Pumps() const { return pumps_; }

 private:
  long cancel_at_pump_;
  long pumps_ = 0;
};

std::string Shown(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      shown.push_back(static_cast<char>(c));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    }
  }
  return shown;
}

[[noreturn]] void Differ(int call, const char* what, std::string_view scanner,
                         std::string_view reference) {
  std::fprintf(stderr, "link %d: %s differs\n  scanner:   \"%s\"\n  reference: \"%s\"\n", call,
               what, Shown(scanner).c_str(), Shown(reference).c_str());
  std::abort();
}

int NullFile() {
  static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace
}  // namespace veltrane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  using namespace veltrane::fuzz;
  FuzzInput input(data, size);
  ReferencePage page;
  page.PagePath = std::string(input.Line());
  page.PageHost = std::string(input.Line());
  page.PageScheme = std::string(input.Line());
  page.SiteHost = std::string(input.Line());
  const long filler = input.Number(kMaxFiller);
  const long cancel_at_pump = input.Number(1L << 30);
  const std::string bytes =
      std::string(static_cast<std::size_t>(filler), 'x') + std::string(input.Rest());

  SiteMap map;  // clears CancelRequested
  map.SiteHost = page.SiteHost;
  LinkAddress home;
  home.Host = page.PageHost;
  home.Scheme = page.PageScheme;
  home.Path = page.PagePath;
  map.AddLink(home);

  CountingProgress progress(cancel_at_pump);
  ActiveProgressWindow = &progress;
  PageReader file(MemoryPage(bytes));
  ReferenceScanner reference(bytes, page, cancel_at_pump);
  LinkScanner scanner;
  LinkAddress address;
  const bool keep_whole = (filler & 1) != 0;
  std::string whole;
  int call = 0;
  for (;; ++call) {
    ClearAddress(address);
    ReferenceLink expected;
    const bool found = keep_whole
                           ? scanner.FindNextLink(file, address, map, map.Root->Path.Text(), whole)
                           : scanner.FindNextLink(file, address, map);
    const bool expected_found = reference.FindNextLink(expected);
    if (found != expected_found)
      Differ(call, "found", found ? "yes" : "no", expected_found ? "yes" : "no");
    if (progress.Pumps() != reference.Pumps()) {
      Differ(call, "top-level byte count", std::to_string(progress.Pumps()),
             std::to_string(reference.Pumps()));
    }
    if (!found) break;
    if (address.Scheme != expected.Scheme) Differ(call, "Scheme", address.Scheme, expected.Scheme);
    if (address.Host != expected.Host) Differ(call, "Host", address.Host, expected.Host);
    if (address.Path != expected.Path) Differ(call, "Path", address.Path, expected.Path);
    if (!whole.empty()) {
      std::string scheme(address.Scheme.View());
      for (char& c : scheme) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      scheme += "://";
      if (whole.compare(0, scheme.size(), scheme) != 0)
        Differ(call, "whole address", whole, scheme);
    }
    // Each link takes at least "<A" of the page: the scan always moves on.
    if (2L * (call + 1) > static_cast<long>(bytes.size())) Differ(call, "progress", "link", "end");
    SiteFileName name("/nonexistent-base/", address.Path.View());
    (void)name.MayOpen();
    if (IsHtmlName(address.Path.View()) != ReferenceIsHtmlName(expected.Path)) {
      Differ(call, "IsHtmlName of the path", IsHtmlName(address.Path.View()) ? "yes" : "no",
             ReferenceIsHtmlName(expected.Path) ? "yes" : "no");
    }
    map.AddLink(address);
  }
  ActiveProgressWindow = nullptr;
  CancelRequested = false;

  OutputBuffer out(NullFile());
  MapTextWriter(kMapFileStyle).Write(map, out);
  if (!out.Flush()) std::abort();
  if (map.LinkCount != call + 1) std::abort();
  return 0;
}
