#include "cli/map_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "cli/map_output.h"
#include "cli/map_reports.h"
#include "cli/no_links_reason.h"
#include "cli/terminal_progress.h"
#include "crawl/home_page_path.h"
#include "crawl/missing_home_page_text.h"
#include "crawl/page_anchors.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "html5/parse_ahead_workers.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"
#include "model/base_dir.h"
#include "model/link_address.h"
#include "model/site_map.h"
#include "report/map_format_writer.h"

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

std::string CountsLine(const SiteMap& map) {
  return std::to_string(map.LinkCount) + " links, " + std::to_string(map.MissingCount) +
         " missing, " + std::to_string(map.CircularCount) + " circular, " +
         std::to_string(map.OffsiteCount) + " offsite";
}

// The writer of the map file format that `format` names.
MapFileFormat FileFormatOf(MapFormat format) {
  switch (format) {
    case MapFormat::Json:
      return MapFileFormat::Json;
    case MapFormat::Csv:
      return MapFileFormat::Csv;
    case MapFormat::Dot:
      return MapFileFormat::Dot;
    case MapFormat::Text:
      break;
  }
  return MapFileFormat::Utf8Text;
}

// The map in the format asked for, to the -o file or to standard output; a failure
// goes to standard error, a success is not announced, so that standard error holds
// the counts line alone. The map text is the map text file in a file, and drawn
// with Unicode box characters on standard output.
int WriteMap(const SiteMap& map, const CliOptions& options, const MapReports& reports,
             MapOutput& output) {
  if (options.NoMap) return kExitMapped;
  std::string message;
  bool written = false;
  if (options.Format != MapFormat::Text) {
    const ReportContext context = MakeReportContext(options, reports);
    written = output.Write(
        [&](OutputBuffer& out) { WriteMapFormat(FileFormatOf(options.Format), map, context, out); },
        "standard output", message);
  } else {
    const MapTextStyle& style = output.ToFile() ? kMapFileStyle : kTerminalStyle;
    written = output.Write([&](OutputBuffer& out) { MapTextWriter(style).Write(map, out); },
                           "the map to standard output", message);
  }
  if (written) return kExitMapped;
  PrintLine(message);
  return kExitNotWritten;
}

bool AsksForReports(const CliOptions& options) {
  return options.Missing || options.Orphans || options.Diff || options.CheckAnchors;
}

// The crawl of the site that `options` name, into `map`; the names of its pages go
// to `anchors` when they are checked.
void CrawlSite(SiteMap& map, const CliOptions& options, bool show_progress, PageAnchors& anchors) {
  LinkAddress home;
  home.Host = options.Host;
  home.Scheme = options.Scheme;
  home.Path = HomePagePath(options.Home);
  const CrawlProgressFactory make_progress = [&map, show_progress](const Str255&) {
    return std::make_unique<TerminalProgress>(map, STDERR_FILENO, show_progress);
  };
  SiteCrawlOptions crawl_options;
  crawl_options.IndexFiles = IndexFilesOf(options);
  if (options.Html5) {
    // Its threads end with the crawl.
    Html5LinkSource html5_links(DefaultParseAheadWorkers(), options.PathPrefix);
    if (options.CheckAnchors) html5_links.KeepAnchorsIn(&anchors);
    SiteCrawl(map, home, make_progress, &html5_links, crawl_options);
  } else {
    SiteCrawl(map, home, make_progress, nullptr, crawl_options);
  }
}

}  // namespace

int RunMapCommand(const CliOptions& given, bool show_progress, MapKeptToExit& keeper) {
  MissingLinkSet earlier;
  std::string diff_error;
  if (given.Diff && !ReadMissingLinks(given.DiffFile, earlier, diff_error)) {
    PrintLine("veltrane-map: " + diff_error);
    return kExitUsage;
  }
  // A map file that cannot be written fails the run before the crawl.
  MapOutput output;
  std::string output_error;
  if (!output.Open(given, output_error)) {
    PrintLine(output_error);
    return kExitNotWritten;
  }
  SiteMap& map = keeper.Make();
  map.SetBaseDir(FormBaseDir(given.BaseDir));
  CliOptions options = given;
  options.Home = HomePageOf(given, map);
  PageAnchors anchors;
  CrawlSite(map, options, show_progress, anchors);

  PrintLine(CountsLine(map));
  if (map.LinkCount <= 1) {
    PrintLine(MissingHomePageText(map.BaseDir, map.Root->Path).View());
    const std::string reason = NoLinksReason(options, map);
    if (!reason.empty()) PrintLine(reason);
    return kExitNoLinks;
  }
  MapReports reports;
  // Lists that cannot be written fail the run as a map that cannot be written does.
  bool lists_written = true;
  if (AsksForReports(options)) {
    reports = CollectMapReports(map, options, earlier, anchors);
    if (options.CheckAnchors) {
      lists_written = PrintLine(MissingAnchorsLine(reports.MissingAnchorNodes.size()));
    }
    const std::string text = MapReportsText(reports, options);
    if (!text.empty()) {
      lists_written = PrintLine(std::string_view(text).substr(0, text.size() - 1)) && lists_written;
    }
  }
  const int written = WriteMap(map, options, reports, output);
  if (!lists_written) return kExitNotWritten;
  const bool missing = map.MissingCount > 0 || !reports.MissingAnchorNodes.empty();
  if (written == kExitMapped && options.FailOnMissing && missing) return kExitMissing;
  return written;
}

}  // namespace veltrane
