#include "ui/new_map_run_options.h"

#include <string>

#include "crawl/index_file_names.h"
#include "html5/html5_index_files.h"
#include "model/cancel_requested.h"

namespace veltrane {

ReportRunOptions NewMapRunOptions(const NewMapFieldsRecord& fields) {
  ReportRunOptions run;
  run.BaseDir = std::string(FieldText(fields.BaseDirectory));
  run.Home = std::string(FieldText(fields.HomePageFileName));
  run.Host = std::string(FieldText(fields.SiteAddress));
  run.Scheme = std::string(FieldText(fields.ServerType));
  run.Html5 = fields.ReadPagesAsHtml5;
  run.CheckOffsite = fields.CheckOffsiteLinks;
  run.Cancelled = CancelRequested;
  return run;
}

std::vector<std::string> NewMapIndexFiles(const NewMapFieldsRecord& fields) {
  std::vector<std::string> files;
  if (!fields.ReadPagesAsHtml5) return files;
  for (const std::string& name : Html5IndexFiles()) {
    if (IndexFileNameProblem(name).empty()) files.push_back(name);
  }
  return files;
}

}  // namespace veltrane
