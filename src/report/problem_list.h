#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/site_map.h"
#include "report/missing_anchors.h"
#include "report/node_facts.h"

namespace veltrane {

enum class ProblemKind { MissingLink, CaseOnlyMatch, MissingAnchor };

// One problem of a link, where it stands: the page that holds it and its line.
struct Problem {
  ProblemKind Kind = ProblemKind::MissingLink;
  std::string Page;        // the page's name below the base directory (SiteName)
  std::uint32_t Line = 0;  // 0 when not known
  // The target: its name below the base directory, or for a missing anchor the
  // page pointed into, "#" and the fragment.
  std::string Target;
  std::string NameOnDisk;  // for a case-only match: the file's name as it is on disk
};

// The problems of `map`'s links, sorted by page, then by line, in walk order
// where both agree: every missing link, every link whose file was found only by
// ignoring letter case, and every link of `anchors` (null: none) whose fragment
// names no place. The home page, which no page links to, brings none.
std::vector<Problem> CollectProblems(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                                     const std::vector<MissingAnchor>* anchors);

// "PAGE:LINE: missing link TARGET", "PAGE:LINE: case-only match TARGET (on disk
// NAME)" or "PAGE:LINE: missing anchor TARGET", without a line end; "PAGE:" alone
// stands before the text where the line is not known.
std::string ProblemLine(const Problem& problem);

// Each problem's line, each ending in a line end; empty for none.
std::string ProblemLinesText(const std::vector<Problem>& problems);

}  // namespace veltrane
