#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "report/case_mismatches.h"
#include "report/map_diff.h"
#include "report/missing_anchors.h"
#include "report/missing_links.h"
#include "report/node_facts.h"
#include "report/offsite_links.h"

namespace veltrane {

// The line that says a map holds only what its crawl found before it was
// interrupted; a DOT map carries it as its graph's comment.
inline constexpr std::string_view kInterruptedText =
    "Interrupted: the map holds the links found so far.";

// The options of the run, as a JSON map records them.
struct ReportRunOptions {
  std::string BaseDir;
  std::string Home;
  std::string Host;
  std::string Scheme;
  bool Html5 = false;
  bool CheckOffsite = false;  // the offsite addresses were to be checked
  bool Cancelled = false;     // the crawl was stopped before its end
  bool Excluding = false;     // links were excluded: the counts tell how many
};

// What the map writers need beyond the map: the run's options, how to tell a
// name on disk, and the sections a JSON map adds when they are given (null: left out).
struct ReportContext {
  ReportRunOptions Run;
  NameOnDiskLookup NameOnDisk;
  const std::vector<MissingTarget>* Missing = nullptr;
  const std::vector<CaseMismatch>* CaseMismatches = nullptr;
  const std::vector<std::string>* Orphans = nullptr;
  const MapDiff* Diff = nullptr;
  // With anchors checked: the "missing_anchors" section, and the nodes whose
  // fragment names no place in its page (each node then tells "missing_anchor").
  const std::vector<MissingAnchor>* MissingAnchors = nullptr;
  const std::unordered_set<const LinkNode*>* MissingAnchorNodes = nullptr;
  // With offsite addresses checked: the "offsite" section.
  const std::vector<OffsiteTarget>* Offsite = nullptr;
};

}  // namespace veltrane
