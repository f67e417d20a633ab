/*
 * Turns a formed site name into an open descriptor, trying the exact spelling first and a
 * case-blind walk only after that fails. CheckOpens answers from the remembered outcomes and goes
 * to Open on a first try. Open falls back to MatchIgnoringCase, which rebuilds the name one
 * component at a time through MatchEntry and the sorted listings that ListingOf keeps. Both caches
 * last as long as the opener and are never refreshed, so its answers hold only for a site that
 * stays unchanged.
 */
#include "crawl/site_file_opener.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/ascii.h"
#include "model/regular_file.h"

namespace veltrane {
namespace {

// Opens `name` as every file beside the site is opened (OpenRegularFileAt): without
// blocking, and only a regular file, anything else never opened at all.
int OpenRegularFile(BaseDirectory::Lookup name, int& error, std::size_t& size) {
  return OpenRegularFileAt(name.Dir, name.Name, error, size);
}

// Only these two errors start the case-blind search; after another one, such as EACCES, Open gives
// up without listing directories.
bool NoSuchName(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

SiteFileOpener::Check SiteFileOpener::CheckOpens(const SiteFileName& name) {
  Check check;
  if (!name.MayOpen()) return check;
  if (const Outcome* known = outcomes_.Find(name.Text())) {
    check.Opens = known->Opens;
    check.FoundIgnoringCase = known->FoundIgnoringCase;
    return check;
  }
  check = Open(name);
  // The descriptor is left out of the outcome because the caller closes it, so a remembered number
  // could later refer to another file.
  outcomes_.Insert(name.Text(), Outcome{check.Opens, check.FoundIgnoringCase});
  return check;
}

SiteFileOpener::Check SiteFileOpener::Open(const SiteFileName& name) {
  Check found;
  if (!name.MayOpen()) return found;
  int error = 0;
  found.Fd = OpenRegularFile(base_.Resolve(name.Base(), name.Text()), error, found.Size);
  if (found.Fd < 0 && NoSuchName(error)) {
    const std::string matched = MatchIgnoringCase(name);
    if (!matched.empty()) {
      found.Fd = OpenRegularFile(base_.Resolve(name.Base(), matched), error, found.Size);
    }
    found.FoundIgnoringCase = found.Fd >= 0;
  }
  found.Opens = found.Fd >= 0;
  if (!found.Opens) found.Size = 0;
  return found;
}

// With base "site/" and "Docs/A.html" below it, where the disk holds docs/a.html, `matched` grows
// from "site/" to "site/docs/" and then "site/docs/a.html". Each prefix is the directory listed
// for the next component, so it must already carry the spelling on disk.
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
    // An empty component, as in "a//b" or after a final "/", matches nothing, but its slash is
    // still copied.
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
  // Without a folded component the result would equal the name that has already failed, so empty
  // spares Open a second try.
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
  const auto first =
      std::lower_bound(listing.ByFolded.begin(), listing.ByFolded.end(), component,
                       [&listing](std::uint32_t entry, std::string_view name) {
                         return CompareIgnoringAsciiCase(listing.Name(entry), name) < 0;
                       });
  // The lower bound may land on a greater name, so equality is checked separately.
  if (first == listing.ByFolded.end() ||
      CompareIgnoringAsciiCase(listing.Name(*first), component) != 0) {
    return {};
  }
  folded = true;
  return listing.Name(*first);
}

const SiteFileOpener::Listing& SiteFileOpener::ListingOf(const std::string& dir) {
  const auto known = listings_.find(dir);
  if (known != listings_.end()) return known->second;
  // Inserted before the directory is opened, so one that cannot be listed is remembered as empty
  // and not tried again.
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
  // This end mark must precede the sorts, whose comparisons call Name: for "a" and "bc" Starts is
  // 0, 1, 3, and entry 1 spans 1 to 3.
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
                     return CompareIgnoringAsciiCase(listing.Name(a), listing.Name(b)) < 0;
                   });
  return listing;
}

}  // namespace veltrane
