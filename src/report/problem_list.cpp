/*
 * Gathers link problems from two sources, the walk over the map's nodes and an optional list of
 * missing anchors, into one flat list, and turns such a list into text. Anchors are appended after
 * the walk, so a single sort at the end merges both sources by page and line. The text functions
 * keep the order they are given.
 */
#include "report/problem_list.h"

#include <algorithm>

#include "report/linked_target.h"

namespace veltrane {

std::vector<Problem> CollectProblems(const SiteMap& map, const NameOnDiskLookup& name_on_disk,
                                     const std::vector<MissingAnchor>* anchors) {
  std::vector<Problem> problems;
  ForEachNodeFacts(map, name_on_disk, [&](const NodeFacts& facts) {
    const LinkNode& node = *facts.Node;
    // Has to come before Parent is dereferenced for the page name below.
    if (node.Parent == nullptr) return;
    const bool missing = facts.Kind == NodeKind::Missing;
    if (!missing && !node.FoundIgnoringCase) return;
    Problem problem;
    problem.Kind = missing ? ProblemKind::MissingLink : ProblemKind::CaseOnlyMatch;
    problem.Page = SiteName(map, *node.Parent);
    problem.Line = node.Line;
    problem.Target = SiteName(map, node);
    if (!missing) problem.NameOnDisk = facts.NameOnDisk;
    problems.push_back(std::move(problem));
  });
  if (anchors != nullptr) {
    for (const MissingAnchor& anchor : *anchors) {
      for (const LinkFrom& from : anchor.From) {
        problems.push_back({ProblemKind::MissingAnchor,
                            from.Page,
                            from.Line,
                            anchor.Page + "#" + anchor.Fragment,
                            {}});
      }
    }
  }
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
    if (a.Page != b.Page) return a.Page < b.Page;
    return a.Line < b.Line;
  });
  return problems;
}

std::string ProblemLine(const Problem& problem) {
  std::string line = problem.Page + ":";
  if (problem.Line != 0) line += std::to_string(problem.Line) + ":";
  switch (problem.Kind) {
    case ProblemKind::MissingLink:
      return line + " missing link " + problem.Target;
    case ProblemKind::CaseOnlyMatch:
      return line + " case-only match " + problem.Target + " (on disk " + problem.NameOnDisk + ")";
    case ProblemKind::MissingAnchor:
      return line + " missing anchor " + problem.Target;
  }
  return line;
}

std::string ProblemLinesText(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& problem : problems) text.append(ProblemLine(problem)).push_back('\n');
  return text;
}

}  // namespace veltrane
