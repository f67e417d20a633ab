/*
 * Translates the dialog's fields into the run options and index files that describe a New Map
 * crawl.
 */
#include "ui/new_map/new_map_run_options.h"

#include <string>

#include "model/cancel_requested.h"
#include "run/crawl_run.h"

namespace veltrane {

ReportRunOptions NewMapRunOptions(const NewMapFieldsRecord& fields) {
  ReportRunOptions run;
  run.BaseDir = std::string(FieldText(fields.BaseDirectory));
  run.Home = std::string(FieldText(fields.HomePageFileName));
  run.Host = std::string(FieldText(fields.SiteAddress));
  run.Scheme = std::string(FieldText(fields.ServerType));
  run.Html5 = fields.ReadPagesAsHtml5;
  run.CheckOffsite = fields.CheckOffsiteLinks;
  // Read at the moment of the call, so the flag must still hold this run's outcome.
  run.Cancelled = CancelRequested;
  return run;
}

std::vector<std::string> NewMapIndexFiles(const NewMapFieldsRecord& fields) {
  CrawlRequest request;
  // The reading mode is the only setting passed on; the rest of the request keeps its defaults.
  request.Html5 = fields.ReadPagesAsHtml5;
  return IndexFilesOf(request);
}

}  // namespace veltrane
