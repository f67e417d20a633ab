/*
 * Makes a site whose bytes depend on nothing but its spec. PagePath and PageText work from the
 * spec and a page number alone, so a page can be had in memory, in any order, without writing the
 * site; GenerateSite writes the images, then the pages, and counts both. Each page draws from its
 * own Random, in a fixed sequence, so adding, removing or moving a draw changes what follows in
 * that page but leaves other pages as they were.
 */
#include "site_generator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace veltrane::bench {
namespace {

constexpr std::string_view kHomePage = "index.htm";
constexpr std::string_view kOffsiteHost = "www.elsewhere.example";
constexpr std::size_t kImageCount = 8;
constexpr std::size_t kLineLength = 72;

constexpr std::array<std::string_view, 24> kWords = {
    "the",   "club",  "rides", "every", "road",    "hill",   "map",   "route",
    "wheel", "south", "north", "river", "bridge",  "summer", "tour",  "meets",
    "at",    "dawn",  "and",   "ends",  "village", "coffee", "light", "wind"};

// A small, fast generator with the same sequence on every machine (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in [0, n), n > 0.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

// The page's own generator: the same whatever order the pages are made in.
Random PageRandom(const SiteSpec& spec, std::size_t page) {
  // With page + 1, page 0 does not fall back to the bare seed. The mixed output, not the product
  // itself, seeds the page's stream, which scatters the starting states of neighbouring pages.
  Random mix(spec.Seed ^ (0xD1B54A32D192ED03ull * (page + 1)));
  return Random(mix.Next());
}

std::size_t DigitsOf(std::size_t n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// Pads on the left with zeros and never cuts: a number wider than `width` stays whole.
std::string Padded(std::size_t n, std::size_t width) {
  std::string text = std::to_string(n);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// Needs page >= 1, since page 0 lies in no directory and the subtraction would wrap. At 100 pages
// to a directory, page 100 is in directory 0 and page 101 in directory 1.
std::size_t DirectoryOf(const SiteSpec& spec, std::size_t page) {
  return (page - 1) / spec.PagesPerDirectory;
}

std::string DirectoryName(const SiteSpec& spec, std::size_t page) {
  // The width comes from the site's last directory, so all directory names are equally long:
  // 200,000 pages at 100 each end in directory 1999, which makes the first one "d0000".
  const std::size_t directories = DirectoryOf(spec, spec.Pages - 1) + 1;
  return "d" + Padded(DirectoryOf(spec, page), std::max<std::size_t>(3, DigitsOf(directories - 1)));
}

std::string FileName(const SiteSpec& spec, std::size_t page) {
  return spec.PageStem + Padded(page, std::max<std::size_t>(6, DigitsOf(spec.Pages - 1))) + ".htm";
}

// How `from` names page `to`: relative within a directory, else from the root.
std::string LinkTarget(const SiteSpec& spec, std::size_t from, std::size_t to) {
  // The test for page 0 must come first, as DirectoryOf cannot take it; the home page thus names
  // every page from the root.
  if (from != 0 && DirectoryOf(spec, from) == DirectoryOf(spec, to)) return FileName(spec, to);
  return "/" + PagePath(spec, to);
}

// Pages link to pages 1 to Pages-1, never to the home page: "/index.htm" in a page
// of a directory would name that directory's index.htm.
std::size_t TargetPage(const SiteSpec& spec, std::size_t from, std::size_t link, Random& random) {
  const std::size_t others = spec.Pages - 1;
  // With 10 pages, `others` is 9: page 8's link 0 gives 1 + 8 % 9 = 9, and its link 1 wraps to
  // page 1.
  if (spec.Order == LinkOrder::Names) return 1 + (from + link) % others;
  if (from == 0) return 1 + random.Below(others);
  // The sole page besides the home page can only name itself; going on would call Below(0), a
  // division by zero.
  if (others == 1) return from;
  // Draws from one number fewer and shifts those from `from` upwards. With `others` 9 and `from`
  // 4, draws 1 to 3 stay and 4 to 8 become 5 to 9, so each other page is equally likely.
  const std::size_t to = 1 + random.Below(others - 1);
  return to >= from ? to + 1 : to;  // never the page itself
}

// About `bytes` of words, broken into lines.
void AppendText(std::string& page, std::size_t bytes, Random& random) {
  std::size_t written = 0;
  std::size_t line = 0;
  while (written < bytes) {
    const std::string_view word = kWords[random.Below(kWords.size())];
    page.append(word);
    // The separator counts too. The text may pass `bytes` by part of a word, and zero bytes write
    // nothing and draw nothing from `random`.
    written += word.size() + 1;
    line += word.size() + 1;
    if (line >= kLineLength) {
      page.push_back('\n');
      line = 0;
    } else {
      page.push_back(' ');
    }
  }
}

// `tag` carries the element and its attribute, as in "A HREF". An empty caption also leaves out
// the closing </A>, which suits IMG.
void AppendLink(std::string& page, std::string_view tag, std::string_view target,
                std::string_view caption) {
  page.append("<").append(tag).append("=\"").append(target).append("\">");
  if (!caption.empty()) page.append(caption).append("</A>");
  page.append("\n");
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // then.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ImageBytes(std::size_t image) {
  // The length is given because the literal contains zero bytes, at the first of which the string
  // would otherwise end.
  std::string bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  // The filler grows with the index, so the eight images differ in size, from 29 to 36 bytes.
  bytes.append(std::string(16 + image, '\x7f'));
  return bytes;
}

}  // namespace

// TargetPage takes a remainder by Pages - 1 and DirectoryOf divides by PagesPerDirectory, so
// neither may be zero. PageText and PagePath do not check this themselves.
bool IsValidSpec(const SiteSpec& spec) { return spec.Pages >= 2 && spec.PagesPerDirectory >= 1; }

std::string PagePath(const SiteSpec& spec, std::size_t page) {
  if (page == 0) return std::string(kHomePage);
  return DirectoryName(spec, page) + "/" + FileName(spec, page);
}

std::vector<std::string> ImagePaths() {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < kImageCount; ++i)
    paths.push_back("images/img" + std::to_string(i) + ".gif");
  return paths;
}

std::string PageText(const SiteSpec& spec, std::size_t page) {
  Random random = PageRandom(spec, page);
  const std::string title = "Page " + std::to_string(page);
  std::string text =
      "<HTML>\n<HEAD><TITLE>" + title + "</TITLE></HEAD>\n<BODY>\n<H1>" + title + "</H1>\n";
  for (std::size_t i = 0; i < spec.ImagesPerPage; ++i) {
    AppendText(text, spec.TextBytesPerLink, random);
    AppendLink(text, "IMG SRC", "/" + ImagePaths()[random.Below(kImageCount)], "");
  }
  for (std::size_t i = 0; i < spec.LinksPerPage; ++i) {
    // The target is drawn before the filler text; swapping the two would change the generated
    // bytes.
    const std::size_t to = TargetPage(spec, page, i, random);
    AppendText(text, spec.TextBytesPerLink, random);
    AppendLink(text, "A HREF", LinkTarget(spec, page, to), "Page " + std::to_string(to));
  }
  for (std::size_t i = 0; i < spec.MissingLinksPerPage; ++i) {
    AppendText(text, spec.TextBytesPerLink, random);
    // Page and link number together make each missing target distinct across the site.
    const std::string target = "/gone/x" + std::to_string(page) + "_" + std::to_string(i) + ".htm";
    AppendLink(text, "A HREF", target, "gone");
  }
  for (std::size_t i = 0; i < spec.OffsiteLinksPerPage; ++i) {
    AppendText(text, spec.TextBytesPerLink, random);
    const std::string target = "http://" + std::string(kOffsiteHost) + "/" + FileName(spec, page);
    AppendLink(text, "A HREF", target, "elsewhere");
  }
  text.append("</BODY>\n</HTML>\n");
  return text;
}

GeneratedSite GenerateSite(const std::string& directory, const SiteSpec& spec) {
  // Checked before anything on disk is touched.
  if (!IsValidSpec(spec))
    throw std::invalid_argument("a site needs two pages and a directory size");
  const std::filesystem::path root(directory);
  GeneratedSite site{directory, std::string(kHomePage), 0, 0, 0};
  // This creates the root as well, which the home page needs.
  std::filesystem::create_directories(root / "images");
  const std::vector<std::string> images = ImagePaths();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string bytes = ImageBytes(i);
    WriteFile(root / images[i], bytes);
    ++site.Files;
    site.Bytes += bytes.size();
  }
  for (std::size_t page = 0; page < spec.Pages; ++page) {
    // Pages come in ascending order, so a directory is made just before its first page: at pages
    // 1, 101, 201 for 100 to a directory.
    if (page >= 1 && (page - 1) % spec.PagesPerDirectory == 0) {
      std::filesystem::create_directories(root / DirectoryName(spec, page));
    }
    const std::string text = PageText(spec, page);
    WriteFile(root / PagePath(spec, page), text);
    ++site.Pages;
    ++site.Files;
    site.Bytes += text.size();
  }
  return site;
}

}  // namespace veltrane::bench
