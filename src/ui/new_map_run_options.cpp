/*
 * Turns the dialog's NewMapFields into the option records that the report and the crawl take.
 */
#include "ui/new_map_run_options.h"

#include <string>

#include "model/cancel_requested.h"
#include "run/crawl_run.h"
#include "ui/new_map_fields.h"

namespace veltrane {

ReportRunOptions NewMapRunOptions() {
  ReportRunOptions run;
  run.BaseDir = std::string(FieldText(NewMapFields.BaseDirectory));
  run.Home = std::string(FieldText(NewMapFields.HomePageFileName));
  run.Host = std::string(FieldText(NewMapFields.SiteAddress));
  run.Scheme = std::string(FieldText(NewMapFields.ServerType));
  run.Html5 = NewMapFields.ReadPagesAsHtml5;
  run.CheckOffsite = NewMapFields.CheckOffsiteLinks;
  // The shared flag is read at the moment of the call, so this belongs after the crawl and before
  // another one changes it.
  run.Cancelled = CancelRequested;
  return run;
}

std::vector<std::string> NewMapIndexFiles() {
  CrawlRequest request;
  request.Html5 = NewMapFields.ReadPagesAsHtml5;
  return IndexFilesOf(request);
}

}  // namespace veltrane
