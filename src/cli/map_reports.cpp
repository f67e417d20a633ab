/*
 * Turns a crawled map into the requested lists, then presents them as plain text or as pointers
 * for the machine-readable writers. The options that chose what CollectMapReports gathers must be
 * passed to the other two functions as well, since they test the same flags to decide which fields
 * to use.
 */
#include "cli/map_reports.h"

#include "model/cancel_requested.h"
#include "report/name_on_disk.h"
#include "report/orphan_finder.h"

namespace veltrane {

MapReports CollectMapReports(const SiteMap& map, const CliOptions& options,
                             const MissingLinkSet& earlier, const PageAnchors& anchors) {
  MapReports reports;
  // One lookup serves the case mismatches, the orphans and the problems.
  const NameOnDiskLookup name_on_disk = MakeNameOnDiskLookup();
  if (options.Missing) {
    reports.Missing = CollectMissingTargets(map);
    reports.CaseMismatches = CollectCaseMismatches(map, name_on_disk);
  }
  if (options.Orphans) {
    reports.Orphans =
        FindOrphans(map, name_on_disk, &reports.UnreadDirectories, &reports.LinkedDirectories);
  }
  if (options.Diff) reports.Diff = CompareMissingLinks(*options.Diff, earlier, MissingLinksOf(map));
  // Must come before the problems, which take in this list by pointer.
  if (options.CheckAnchors) {
    reports.MissingAnchors = CollectMissingAnchors(map, anchors, reports.MissingAnchorNodes);
  }
  // A JUnit report needs the problems too, though MapReportsText prints them only for
  // options.Problems.
  if (options.Problems || options.Junit) {
    reports.Problems = CollectProblems(map, name_on_disk,
                                       options.CheckAnchors ? &reports.MissingAnchors : nullptr);
  }
  if (options.CheckOffsite) reports.Offsite = CollectOffsiteTargets(map);
  return reports;
}

std::string MapReportsText(const MapReports& reports, const CliOptions& options,
                           const SiteMap& map) {
  std::string text;
  if (options.Missing) {
    text += MissingTargetsText(reports.Missing);
    text += ParentDirectoryHint(reports.Missing, options.BaseDir);
    text += CaseMismatchesText(reports.CaseMismatches);
    // Anchors and offsite addresses are printed only within the missing list: with CheckAnchors
    // but not Missing they are gathered and reach the context, yet add no text here.
    if (options.CheckAnchors) text += MissingAnchorsText(reports.MissingAnchors);
    if (options.CheckOffsite) text += OffsiteTargetsText(reports.Offsite, map.OffsiteUrls);
  }
  if (options.Orphans) {
    text += OrphansText(reports.Orphans, reports.UnreadDirectories, &reports.LinkedDirectories);
  }
  if (options.Diff) text += MapDiffText(reports.Diff);
  if (options.Problems) text += ProblemLinesText(reports.Problems);
  return text;
}

ReportContext MakeReportContext(const ReportRunOptions& run, const CliOptions& options,
                                const MapReports& reports) {
  ReportContext context;
  // Copied first, because the assignment below replaces the Cancelled value that came with `run`.
  context.Run = run;
  // The check of the offsite addresses after the crawl may have been cut short too.
  context.Run.Cancelled = CancelRequested;
  context.NameOnDisk = MakeNameOnDiskLookup();
  // The pointers are set only for lists that were asked for, so a writer can tell a list not
  // requested from one that is empty.
  if (options.Missing) {
    context.Missing = &reports.Missing;
    context.CaseMismatches = &reports.CaseMismatches;
  }
  if (options.Orphans) context.Orphans = &reports.Orphans;
  if (options.Diff) context.Diff = &reports.Diff;
  if (options.CheckAnchors) {
    context.MissingAnchors = &reports.MissingAnchors;
    context.MissingAnchorNodes = &reports.MissingAnchorNodes;
  }
  if (options.CheckOffsite) context.Offsite = &reports.Offsite;
  return context;
}

}  // namespace veltrane
