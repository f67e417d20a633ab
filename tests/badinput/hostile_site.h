#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "model/site_map.h"

namespace veltrane::testing {

// One node of an expected tree, in walk order.
struct ExpectedNode {
  int depth;
  // "-" ordinary, "M" missing, "C" circular, "O" offsite.
  std::string kind;
  std::string text;  // the display text
};

// The tree of `map` in walk order.
std::vector<ExpectedNode> TreeOf(SiteMap& map);

// The map text file (code page 437 pieces, CR LF) of a tree given in walk order.
std::string MapFileText(const std::vector<ExpectedNode>& tree);

// Makes, in `dir` + "/site", a site whose home page index.htm links to every kind
// of hostile file a site on disk can hold, with "outside.htm" beside the site, and
// returns the tree its crawl must give.
std::vector<ExpectedNode> MakeHostileSite(const ScratchDirectory& dir);

bool operator==(const ExpectedNode& a, const ExpectedNode& b);
void PrintTo(const ExpectedNode& node, std::ostream* out);

}  // namespace veltrane::testing
