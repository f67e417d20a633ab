#include "crawl/site_file_opener.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/regular_file.h"

namespace veltrane {
namespace {

// Opens `name` as every file beside the site is opened (OpenRegularFileAt): without
// blocking, and only a regular file, anything else never opened at all.
int OpenRegularFile(BaseDirectory::Lookup name, int& error, std::size_t& size) {
  return OpenRegularFileAt(name.Dir, name.Name, error, size);
}

bool NoSuchName(int error) { return error == ENOENT || error == ENOTDIR; }

char Folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The order of two names with a to z taken as A to Z: negative, zero or positive.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(Folded(a[i]));
    const auto y = static_cast<unsigned char>(Folded(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

SiteFileOpener::Check SiteFileOpener::CheckOpens(const SiteFileName& name) {
  Check check;
  if (!name.MayOpen()) return check;
  if (const Outcome* known = outcomes_.Find(name.Text())) {
    check.Opens = known->Opens;
    check.FoundIgnoringCase = known->FoundIgnoringCase;
    return check;
  }
  check.Fd = Open(name, check.FoundIgnoringCase, check.Size);
  check.Opens = check.Fd >= 0;
  outcomes_.Insert(name.Text(), Outcome{check.Opens, check.FoundIgnoringCase});
  return check;
}

int SiteFileOpener::Open(const SiteFileName& name, bool& found_ignoring_case) {
  std::size_t size = 0;
  return Open(name, found_ignoring_case, size);
}

int SiteFileOpener::Open(const SiteFileName& name, bool& found_ignoring_case, std::size_t& size) {
  found_ignoring_case = false;
  size = 0;
  if (!name.MayOpen()) return -1;
  int fd = -1;
  int error = 0;
  fd = OpenRegularFile(base_.Resolve(name.Base(), name.Text()), error, size);
  if (fd < 0 && NoSuchName(error)) {
    const std::string matched = MatchIgnoringCase(name);
    if (!matched.empty()) fd = OpenRegularFile(base_.Resolve(name.Base(), matched), error, size);
    found_ignoring_case = fd >= 0;
  }
  return fd;
}

std::string SiteFileOpener::MatchIgnoringCase(const SiteFileName& name) {
  const std::string_view base = name.Base();
  // A base that is not a directory prefix leaves no component to match.
  if (!base.empty() && base.back() != '/') return {};
  std::string matched(base);
  bool any_folded = false;
  const std::string_view below = name.BelowBase();
  std::size_t start = 0;
  while (start <= below.size()) {
    std::size_t end = below.find('/', start);
    if (end == std::string_view::npos) end = below.size();
    const std::string_view component = below.substr(start, end - start);
    if (!component.empty()) {
      bool folded = false;
      const std::string_view entry = MatchEntry(matched, component, folded);
      if (entry.empty()) return {};
      matched.append(entry);
      any_folded = any_folded || folded;
    }
    if (end < below.size()) matched.push_back('/');
    start = end + 1;
  }
  return any_folded ? matched : std::string();
}

std::string_view SiteFileOpener::MatchEntry(const std::string& dir, std::string_view component,
                                            bool& folded) {
  const Listing& listing = ListingOf(dir);
  const auto exact = std::lower_bound(listing.ByName.begin(), listing.ByName.end(), component,
                                      [&listing](std::uint32_t entry, std::string_view name) {
                                        return listing.Name(entry) < name;
                                      });
  if (exact != listing.ByName.end() && listing.Name(*exact) == component) return component;
  const auto first = std::lower_bound(listing.ByFolded.begin(), listing.ByFolded.end(), component,
                                      [&listing](std::uint32_t entry, std::string_view name) {
                                        return CompareFolded(listing.Name(entry), name) < 0;
                                      });
  if (first == listing.ByFolded.end() || CompareFolded(listing.Name(*first), component) != 0) {
    return {};
  }
  folded = true;
  return listing.Name(*first);
}

const SiteFileOpener::Listing& SiteFileOpener::ListingOf(const std::string& dir) {
  const auto known = listings_.find(dir);
  if (known != listings_.end()) return known->second;
  Listing& listing = listings_[dir];
  DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return listing;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view entry_name(entry->d_name);
    if (entry_name == "." || entry_name == "..") continue;
    listing.Starts.push_back(static_cast<std::uint32_t>(listing.Names.size()));
    listing.Names.append(entry_name);
  }
  ::closedir(stream);
  const auto entries = static_cast<std::uint32_t>(listing.Starts.size());
  listing.Starts.push_back(static_cast<std::uint32_t>(listing.Names.size()));
  listing.ByName.resize(entries);
  for (std::uint32_t i = 0; i < entries; ++i) listing.ByName[i] = i;
  std::sort(
      listing.ByName.begin(), listing.ByName.end(),
      [&listing](std::uint32_t a, std::uint32_t b) { return listing.Name(a) < listing.Name(b); });
  // Sorted from the byte order, stably: names equal when folded stay in byte order.
  listing.ByFolded = listing.ByName;
  std::stable_sort(listing.ByFolded.begin(), listing.ByFolded.end(),
                   [&listing](std::uint32_t a, std::uint32_t b) {
                     return CompareFolded(listing.Name(a), listing.Name(b)) < 0;
                   });
  return listing;
}

}  // namespace veltrane
