#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "cli/cli_options.h"
#include "crawl/page_anchors.h"
#include "model/site_map.h"
#include "report/case_mismatches.h"
#include "report/map_diff.h"
#include "report/missing_anchors.h"
#include "report/missing_links.h"
#include "report/offsite_links.h"
#include "report/orphan_finder.h"
#include "report/problem_list.h"
#include "report/report_context.h"

namespace veltrane {

// The lists a run of veltrane-map was asked for, gathered from the crawled map.
struct MapReports {
  std::vector<MissingTarget> Missing;                 // with --missing
  std::vector<CaseMismatch> CaseMismatches;           // with --missing
  std::vector<std::string> Orphans;                   // with --orphans
  std::vector<UnreadDirectory> UnreadDirectories;     // with --orphans: not listed
  std::unordered_set<std::string> LinkedDirectories;  // with --orphans (see FindOrphans)
  MapDiff Diff;                                       // with --diff
  // With --check-anchors: the fragments that name no place, and their links' nodes.
  std::vector<MissingAnchor> MissingAnchors;
  std::unordered_set<const LinkNode*> MissingAnchorNodes;
  // With --check-offsite: the addresses asked, with the links to each.
  std::vector<OffsiteTarget> Offsite;
  std::vector<Problem> Problems;  // with --problems or --junit
};

// Gathers the lists that `options` ask for; `earlier` holds the missing links of the
// --diff map; `anchors` the names of the pages read, for --check-anchors.
MapReports CollectMapReports(const SiteMap& map, const CliOptions& options,
                             const MissingLinkSet& earlier, const PageAnchors& anchors);

// The text of the lists asked for, as standard error shows them; empty when none is.
std::string MapReportsText(const MapReports& reports, const CliOptions& options,
                           const SiteMap& map);

// What the machine-readable maps hold: the options `run` of the crawl (cancelled when
// CancelRequested is set now) and the lists that `options` asked for. Refers to
// `reports`, which must outlive it.
ReportContext MakeReportContext(const ReportRunOptions& run, const CliOptions& options,
                                const MapReports& reports);

}  // namespace veltrane
