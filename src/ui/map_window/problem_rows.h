#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crawl/page_anchors.h"
#include "model/site_map.h"
#include "report/problem_list.h"
#include "ui/shared/map_line_index.h"

namespace veltrane {

// The kinds of problem the Problems window lists: those of the report layer's
// problem list, and an offsite address that the offsite check found broken.
enum class ProblemRowKind { MissingLink, CaseOnlyMatch, MissingAnchor, BrokenOffsite };

// How the Problems window names a kind of problem: "Missing", "Letter case",
// "Missing anchor" or "Broken offsite".
const char* ProblemKindText(ProblemRowKind kind);

// One row of the Problems window: a target that veltrane-map --missing lists and
// one page that links to it.
struct ProblemRow {
  ProblemRowKind Kind = ProblemRowKind::MissingLink;
  // The links to the target in the whole map (for a letter-case row, the links
  // that write its name so).
  std::int64_t Links = 0;
  // The target as the file system knows it below the base directory: a missing
  // file's name, the name on disk of one found ignoring letter case, or the page
  // and fragment of a missing anchor ("en/cpp.html#part"); a broken offsite
  // address as a whole.
  std::string Target;
  // The link as the first link to the target writes it (its Path).
  std::string Written;
  // The page that holds the link, below the base directory ("/" for the base
  // directory itself); empty for a missing home page, which no page links to.
  std::string Page;
  // The line of the page's first link to the target; 0 when not known.
  std::uint32_t Line = 0;
  // The line of that link in the map (1 is the root); 0 when it is not found.
  std::int64_t MapLine = 0;
  // For a broken offsite address: its status code, else the reason the check gave
  // ("404", "redirect loop"); empty for the other kinds.
  std::string Status;
};

// The rows of `map`, whose lines are `lines`, from the lists of veltrane-map
// --missing: each missing target with each page linking to it (each page once, at
// the line of its first link to it), most linked first, then by the target's
// Path; each name found only ignoring letter case, at its first link; and, with
// `anchors` (the names of the pages the crawl read; null for a map made without
// them), each missing anchor with each page linking to it; and, for a map whose
// offsite check ran, each broken offsite address with its status and each page
// linking to it. The lists come from the report layer; the rows only add where
// each link stands in the map.
std::vector<ProblemRow> CollectProblemRows(const SiteMap& map, const MapLineIndex& lines,
                                           const PageAnchors* anchors);

}  // namespace veltrane
