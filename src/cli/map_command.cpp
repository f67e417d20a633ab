#include "cli/map_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/exclusion_patterns.h"
#include "cli/interrupt.h"
#include "cli/map_output.h"
#include "cli/map_reports.h"
#include "cli/no_links_reason.h"
#include "cli/offsite_cache.h"
#include "cli/offsite_check.h"
#include "cli/terminal_progress.h"
#include "crawl/page_anchors.h"
#include "mapfile/output_buffer.h"
#include "model/cancel_requested.h"
#include "model/regular_file.h"
#include "model/site_map.h"
#include "report/junit_report.h"
#include "report/map_diff.h"
#include "report/map_format_writer.h"
#include "report/offsite_links.h"
#include "report/scheme_hint.h"
#include "run/crawl_run.h"
#include "run/missing_home_page_text.h"

namespace veltrane {
namespace {

// Writes `text` and a line end to standard error; false when a write fails.
bool PrintLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// With links excluded, the line ends in their count.
std::string CountsLine(const SiteMap& map, bool excluding) {
  std::string line = std::to_string(map.LinkCount) + " links, " + std::to_string(map.MissingCount) +
                     " missing, " + std::to_string(map.CircularCount) + " circular, " +
                     std::to_string(map.OffsiteCount) + " offsite";
  if (excluding) line += ", " + std::to_string(map.Excluded.size()) + " excluded";
  return line;
}

// The map in the format asked for, to the -o file or to standard output; a failure
// goes to standard error, a success is not announced, so that standard error holds
// the counts line alone. The map text is the map text file in a file, and drawn
// with Unicode box characters on standard output.
int WriteMap(const SiteMap& map, const CliOptions& options, const ReportContext& context,
             MapOutput& output) {
  if (options.NoMap) return kExitMapped;
  const bool text = options.Format == MapFileFormat::Utf8Text;
  const MapFileFormat format = text && output.ToFile() ? MapFileFormat::MapText : options.Format;
  std::string message;
  if (output.Write([&](OutputBuffer& out) { WriteMapFormat(format, map, context, out); },
                   text ? "the map to standard output" : "standard output", message)) {
    return kExitMapped;
  }
  PrintLine(message);
  return kExitNotWritten;
}

bool AsksForReports(const CliOptions& options) {
  return options.Missing || options.Orphans || options.Diff.has_value() || options.CheckAnchors ||
         options.Problems || options.Junit.has_value() || options.CheckOffsite;
}

// The --junit report, into the file opened before the crawl; a failure is told on
// standard error.
int WriteJunitReport(const SiteMap& map, const CliOptions& options, const MapReports& reports,
                     MapOutput& junit) {
  if (!options.Junit) return kExitMapped;
  const std::string text = JunitReportText(map, reports.Problems, "veltrane-map");
  std::string message;
  if (junit.Write([&text](OutputBuffer& out) { out.Append(text); }, "", message)) {
    return kExitMapped;
  }
  PrintLine(message);
  return kExitNotWritten;
}

// Whether the run fails for what it found: with --fail-on-missing any missing link
// or anchor, with --fail-on-new a link missing now and not in the --diff map.
bool FailsForWhatItFound(const SiteMap& map, const CliOptions& options, const MapReports& reports) {
  const bool missing = map.MissingCount > 0 || !reports.MissingAnchorNodes.empty();
  if (options.FailOnMissing && missing) return true;
  return options.FailOnNew && !reports.Diff.Broken.empty();
}

bool HasBrokenOffsite(const SiteMap& map) {
  for (const std::optional<OffsiteResult>& result : map.OffsiteUrls.Results) {
    if (result && result->Kind == OffsiteKind::Broken) return true;
  }
  return false;
}

// The check of the offsite addresses, its counts line (followed by the line that
// says so when a signal cut the check short), and the cache written anew.
void CheckOffsite(SiteMap& map, const CliOptions& options, bool show_progress,
                  OffsiteCache& cache) {
  const bool crawl_cut_short = CancelRequested;
  CheckOffsiteAddresses(map, options, show_progress, cache);
  PrintLine(OffsiteCountsLine(map.OffsiteUrls));
  if (CancelRequested && !crawl_cut_short) PrintLine(kInterruptedText);
  std::string error;
  if (!options.OffsiteCache.empty() && !WriteOffsiteCache(options.OffsiteCache, cache, error)) {
    PrintLine("veltrane-map: could not write the offsite cache " + options.OffsiteCache + ": " +
              error);
  }
}

// The crawl of the site that `options` name, into `map`; the names of its pages go
// to `anchors` when they are checked.
CrawlRun CrawlSite(SiteMap& map, const CliOptions& options, bool show_progress,
                   PageAnchors& anchors, const LinkExclusion& exclusion) {
  CrawlRequest request = CrawlRequestOf(options);
  request.MakeProgress = [&map, show_progress](const Str255&) {
    return std::make_unique<TerminalProgress>(map, STDERR_FILENO, show_progress);
  };
  if (Excluding(options)) request.Exclusion = &exclusion;
  if (options.CheckAnchors) request.Anchors = &anchors;
  return RunCrawl(request, map);
}

// Whether the --offsite-ca-file opens as every file beside the site does: only a
// regular file, never waiting (libcurl would wait on a FIFO for ever, and read a
// device until it ends), found before the crawl.
bool CaFileOpens(const std::string& file_name, std::string& error) {
  int reason = 0;
  std::size_t size = 0;
  const int fd = OpenRegularFileAt(AT_FDCWD, file_name.c_str(), reason, size);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  error = "cannot read the --offsite-ca-file " + file_name + ": " + FileErrorText(reason);
  return false;
}

// The lines after the counts line that tell how to read them: links whose scheme
// the classic scanner took for a file name, a crawl cut short by a signal, and a
// --diff map that another run made (`earlier`).
void PrintRunNotes(const SiteMap& map, const CliOptions& options, const CrawlRun& run,
                   const MapRun& earlier) {
  if (!options.Html5) {
    const std::string hint = SchemeAsFileNameText(map);
    if (!hint.empty()) PrintLine(hint);
  }
  if (CancelRequested) PrintLine(kInterruptedText);
  if (!options.Diff) return;
  MapRun now;
  now.BaseDir = run.Options.BaseDir;
  now.Home = run.Options.Home;
  now.Html5 = run.Options.Html5;
  const std::string warning = BaselineMismatchText(*options.Diff, earlier, now);
  if (!warning.empty()) PrintLine(warning);
}

// The exit code of a run that would end with `code`: a SIGINT or SIGTERM that came
// makes it 128 and the signal's number, so that `veltrane-map ... && next` stops;
// a map that could not be written still says so.
int AfterSignal(int code) {
  if (InterruptRequested == 0 || code == kExitNotWritten) return code;
  return ExitCodeOfSignal(InterruptRequested);
}

}  // namespace

int RunMapCommand(const CliOptions& options, bool show_progress, MapKeptToExit& keeper) {
  MissingLinkSet earlier;
  std::string diff_error;
  if (options.Diff && !ReadMissingLinks(*options.Diff, earlier, diff_error)) {
    PrintLine("veltrane-map: " + diff_error);
    return kExitUsage;
  }
  OffsiteCache cache;
  std::string cache_error;
  if (!options.OffsiteCache.empty() &&
      !ReadOffsiteCache(options.OffsiteCache, cache, cache_error)) {
    PrintLine("veltrane-map: " + cache_error);
    return kExitUsage;
  }
  std::string ca_error;
  if (!options.OffsiteCaFile.empty() && !CaFileOpens(options.OffsiteCaFile, ca_error)) {
    PrintLine("veltrane-map: " + ca_error);
    return kExitUsage;
  }
  LinkExclusion exclusion;
  std::string exclusion_error;
  if (!LoadExclusion(options, exclusion, exclusion_error)) {
    PrintLine("veltrane-map: " + exclusion_error);
    return kExitUsage;
  }
  // An output file that cannot be written fails the run before the crawl.
  MapOutput output;
  MapOutput junit;
  std::string output_error;
  const bool opened = (MapToStandardOutput(options) || options.NoMap ||
                       output.Open(*options.OutputFile, output_error)) &&
                      (!options.Junit || junit.Open(*options.Junit, output_error));
  if (!opened) {
    PrintLine(output_error);
    return kExitNotWritten;
  }
  SiteMap& map = keeper.Make();
  PageAnchors anchors;
  const CrawlRun run = CrawlSite(map, options, show_progress, anchors, exclusion);

  PrintLine(CountsLine(map, Excluding(options)));
  PrintRunNotes(map, options, run, earlier.Run);
  // Cut short by a signal: what was found is still written, even the home page alone.
  const bool interrupted = CancelRequested;
  if (map.LinkCount <= 1 && !interrupted) {
    PrintLine(MissingHomePageText(map.BaseDir, map.Root->Path.Text()).View());
    const std::string reason = NoLinksReason(run, map);
    if (!reason.empty()) PrintLine(reason);
    return kExitNoLinks;
  }
  if (options.CheckOffsite) CheckOffsite(map, options, show_progress, cache);
  MapReports reports;
  // Lists that cannot be written fail the run as a map that cannot be written does.
  bool lists_written = true;
  if (AsksForReports(options)) {
    reports = CollectMapReports(map, options, earlier, anchors);
    if (options.CheckAnchors) {
      lists_written = PrintLine(MissingAnchorsLine(reports.MissingAnchorNodes.size()));
    }
    const std::string text = MapReportsText(reports, options, map);
    if (!text.empty()) {
      lists_written = PrintLine(std::string_view(text).substr(0, text.size() - 1)) && lists_written;
    }
  }
  const ReportContext context = MakeReportContext(run.Options, options, reports);
  int written = WriteMap(map, options, context, output);
  if (written == kExitMapped) written = WriteJunitReport(map, options, reports, junit);
  if (!lists_written) return AfterSignal(kExitNotWritten);
  if (written == kExitMapped && FailsForWhatItFound(map, options, reports)) {
    return AfterSignal(kExitMissing);
  }
  if (written == kExitMapped && options.FailOnOffsite && HasBrokenOffsite(map)) {
    return AfterSignal(kExitOffsiteBroken);
  }
  return AfterSignal(written);
}

}  // namespace veltrane
