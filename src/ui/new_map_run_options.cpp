#include "ui/new_map_run_options.h"

#include <string>

#include "crawl/index_file_names.h"
#include "html5/html5_index_files.h"
#include "model/cancel_requested.h"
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
  run.Cancelled = CancelRequested;
  return run;
}

std::vector<std::string> NewMapIndexFiles() {
  std::vector<std::string> files;
  if (!NewMapFields.ReadPagesAsHtml5) return files;
  for (const std::string& name : Html5IndexFiles()) {
    if (IndexFileNameProblem(name).empty()) files.push_back(name);
  }
  return files;
}

}  // namespace veltrane
