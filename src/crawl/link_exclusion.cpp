/*
 * Searches a link's target for any of the compiled patterns, trying an on-site link under both its
 * Path and its decoded file name.
 */
#include "crawl/link_exclusion.h"

#include "crawl/site_file_name.h"

namespace veltrane {
namespace {

// Shared by PatternError and Add, so a pattern is checked under the grammar it is later compiled
// with.
constexpr auto kGrammar = std::regex::ECMAScript;

}  // namespace

std::string LinkExclusion::PatternError(const std::string& pattern) {
  try {
    std::regex compiled(pattern, kGrammar);
    static_cast<void>(compiled);
  } catch (const std::regex_error& error) {
    return error.what();
  }
  return {};
}

// Throws std::regex_error for a malformed pattern.
void LinkExclusion::Add(const std::string& pattern) { patterns_.emplace_back(pattern, kGrammar); }

bool LinkExclusion::Matches(std::string_view text) const {
  for (const std::regex& pattern : patterns_) {
    if (std::regex_search(text.begin(), text.end(), pattern)) return true;
  }
  return false;
}

bool LinkExclusion::ExcludesOnSite(std::string_view path, std::string_view below_base) const {
  return Matches(path) || Matches(below_base);
}

bool LinkExclusion::Excludes(const SiteMap& map, const LinkNode& node) const {
  if (patterns_.empty()) return false;
  if (node.Offsite) return ExcludesOffsite(DisplayText(node));
  if (Matches(node.Path.View())) return true;
  // Formed only when the Path did not match: "a b" misses `docs\a%20b.html` but is found in
  // `docs/a b.html`.
  const SiteFileName name(map.FileBaseDir(), node.Path.View());
  return Matches(name.BelowBase());
}

}  // namespace veltrane
