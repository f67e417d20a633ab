// veltrane-make-site: writes a generated site for measuring the crawl.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "site_generator.h"

namespace {

constexpr std::string_view kUsage =
    "usage: veltrane-make-site DIR [--pages N] [--links K] [--order random|names] [--seed S]\n"
    "                          [--images N] [--offsite N] [--missing N] [--text BYTES]\n"
    "                          [--per-dir N] [--stem TEXT]\n"
    "Writes a site of N pages (default 10000, the home page DIR/index.htm included), each\n"
    "linking to K other pages (default 15), to N images, N offsite and N missing pages,\n"
    "with about BYTES of text before each link. The same options give the same site.\n";

int UsageError(const std::string& message) {
  // Passing data() to %s works only because kUsage views a whole string literal, which ends in a
  // NUL.
  std::fprintf(stderr, "veltrane-make-site: %s\n\n%s", message.c_str(), kUsage.data());
  return 2;
}

// Accepts text only if strtoull consumes all of it: "12" gives 12, while "12x" and the empty
// string are refused. The minus test is needed because strtoull would otherwise turn "-1" into a
// huge positive number. On failure `value` keeps what it had.
bool ParseCount(const char* text, std::size_t& value) {
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-') return false;
  value = static_cast<std::size_t>(n);
  return true;
}

}  // namespace

// Exit status is 0 after help or a written site, 2 for a usage error and 1 when generation throws.
int main(int argc, char** argv) {
  using veltrane::bench::LinkOrder;
  veltrane::bench::SiteSpec spec;
  std::string directory;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    // A lone "-" is too short to be an option and is taken as the directory.
    if (arg.size() < 2 || arg[0] != '-') {
      if (!directory.empty()) return UsageError("more than one directory");
      directory = arg;
      continue;
    }
    // This comes before the option is recognised, so an unknown option standing last is reported
    // as needing a value.
    if (i + 1 >= argc) return UsageError(std::string(arg) + " needs a value");
    // Advancing i consumes the value, so it may itself begin with a dash: "--stem -x" sets the
    // stem to "-x".
    const char* value = argv[++i];
    // Filled by ParseCount within the chain below. The two options with text values must be tested
    // before that call, and the numeric ones after it, where count is known to be set.
    std::size_t count = 0;
    if (arg == "--order") {
      if (std::string_view(value) == "random") {
        spec.Order = LinkOrder::Random;
      } else if (std::string_view(value) == "names") {
        spec.Order = LinkOrder::Names;
      } else {
        return UsageError("--order is random or names");
      }
    } else if (arg == "--stem") {
      spec.PageStem = value;
    } else if (!ParseCount(value, count)) {
      return UsageError(std::string(arg) + " needs a number");
    } else if (arg == "--pages") {
      spec.Pages = count;
    } else if (arg == "--links") {
      spec.LinksPerPage = count;
    } else if (arg == "--seed") {
      spec.Seed = count;
    } else if (arg == "--images") {
      spec.ImagesPerPage = count;
    } else if (arg == "--offsite") {
      spec.OffsiteLinksPerPage = count;
    } else if (arg == "--missing") {
      spec.MissingLinksPerPage = count;
    } else if (arg == "--text") {
      spec.TextBytesPerLink = count;
    } else if (arg == "--per-dir") {
      spec.PagesPerDirectory = count;
    } else {
      return UsageError("unknown option " + std::string(arg));
    }
  }
  if (directory.empty()) return UsageError("no directory");
  // Checked once the loop is over, so the options can come in any order.
  if (!veltrane::bench::IsValidSpec(spec))
    return UsageError("--pages must be 2 or more, --per-dir 1 or more");
  try {
    const veltrane::bench::GeneratedSite site = veltrane::bench::GenerateSite(directory, spec);
    std::printf("%zu pages, %zu files, %llu bytes in %s\n", site.Pages, site.Files,
                static_cast<unsigned long long>(site.Bytes), site.Directory.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veltrane-make-site: %s\n", e.what());
    return 1;
  }
  return 0;
}
