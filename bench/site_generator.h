#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrane::bench {

// In which order a page's links name the other pages.
enum class LinkOrder {
  // Each link names a page drawn at random (seeded): the crawl meets the pages in
  // no particular order of their names.
  Random,
  // Page i links to pages i+1, i+2, ... (wrapping round to page 1): the crawl meets
  // the pages in the order of their names.
  Names,
};

// What a generated site holds. Page 0 is the home page "index.htm" in the site's
// directory; pages 1 to Pages-1 lie in numbered directories, PagesPerDirectory to a
// directory ("d000/p000001.htm"). A page links to others in its own directory by a
// relative name ("p000002.htm") and elsewhere by a path from the site's root
// ("/d001/p000101.htm"), so both spellings give the crawl the same path. No page
// links back to the home page. Pages use upper-case tags, as the crawl reads only those.
struct SiteSpec {
  std::size_t Pages = 10000;
  // Links from a page to other pages of the site.
  std::size_t LinksPerPage = 15;
  LinkOrder Order = LinkOrder::Random;
  std::uint64_t Seed = 1;
  std::size_t PagesPerDirectory = 100;
  // Links from each page to one of the site's images (they exist).
  std::size_t ImagesPerPage = 1;
  // Links from each page to another host (never opened by the crawl).
  std::size_t OffsiteLinksPerPage = 1;
  // Links from each page to a page that does not exist.
  std::size_t MissingLinksPerPage = 0;
  // Plain text (no "<" and no double quote) written before each link.
  std::size_t TextBytesPerLink = 120;
  // The start of every page's file name; a long stem makes long paths.
  std::string PageStem = "p";
};

// What GenerateSite wrote.
struct GeneratedSite {
  std::string Directory;  // the site's directory, as given
  std::string HomePage;   // "index.htm"
  std::size_t Pages = 0;  // HTML pages written, the home page included
  std::size_t Files = 0;  // all files written, images included
  std::uint64_t Bytes = 0;
};

// A spec is usable when it has at least two pages and one page per directory.
bool IsValidSpec(const SiteSpec& spec);

// The path of page `page` below the site's directory, with "/" ("index.htm" for 0).
std::string PagePath(const SiteSpec& spec, std::size_t page);

// The bytes of page `page`: the same for the same spec and seed, on every machine.
std::string PageText(const SiteSpec& spec, std::size_t page);

// Writes the site into `directory` (made when missing; files of the same names are
// replaced, others left alone). Throws std::runtime_error when a file cannot be
// written, std::invalid_argument for a spec that is not valid.
GeneratedSite GenerateSite(const std::string& directory, const SiteSpec& spec);

// The names (below the site's directory) of the image files every site holds.
std::vector<std::string> ImagePaths();

}  // namespace veltrane::bench
