#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {

// The links a person asked the crawl to leave alone, as regular expressions of
// ECMAScript's grammar (std::regex), each searched anywhere in a link's target: an
// offsite link's address as the map shows it (`https://host/path`); an on-site
// link's Path as the map shows it (`docs\a%20b.html`) and its file's name below the
// base directory (`docs/a b.html`, "/" between directories, decoded, dot segments
// removed). A link that matches is recorded in the map as excluded and never opened.
class LinkExclusion {
 public:
  // What is wrong with `pattern` as a regular expression; empty when it is one.
  static std::string PatternError(const std::string& pattern);

  // Adds `pattern`, which must be one (PatternError empty).
  void Add(const std::string& pattern);

  bool Empty() const { return patterns_.empty(); }

  // True when a pattern matches a target of `node`, a node of `map`.
  bool Excludes(const SiteMap& map, const LinkNode& node) const;
  // The same for an on-site link of Path `path` whose file's name below the base
  // directory is `below_base`, and for an offsite link of address `address`. May be
  // called on several threads at once.
  bool ExcludesOnSite(std::string_view path, std::string_view below_base) const;
  bool ExcludesOffsite(std::string_view address) const { return Matches(address); }

 private:
  bool Matches(std::string_view text) const;

  std::vector<std::regex> patterns_;
};

}  // namespace veltrane
