#include "report/csv_map_writer.h"

#include <string>

#include "report/node_facts.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

constexpr std::string_view kHeader =
    "number,parent,depth,kind,scheme,host,path,display_text,file_name,found_ignoring_case,"
    "name_on_disk,valid_utf8\r\n";

bool RowIsValidUtf8(const NodeFacts& facts) {
  const LinkNode& node = *facts.Node;
  return IsValidUtf8(node.Scheme.View()) && IsValidUtf8(node.Host.View()) &&
         IsValidUtf8(node.Path.View()) && IsValidUtf8(facts.FileName) &&
         IsValidUtf8(facts.NameOnDisk);
}

void AppendRow(std::string& out, const NodeFacts& facts) {
  const LinkNode& node = *facts.Node;
  out.append(std::to_string(facts.Number)).push_back(',');
  if (facts.Parent >= 0) out.append(std::to_string(facts.Parent));
  out.push_back(',');
  out.append(std::to_string(facts.Depth)).push_back(',');
  out.append(KindName(facts.Kind)).push_back(',');
  AppendCsvField(out, node.Scheme.View());
  out.push_back(',');
  AppendCsvField(out, node.Host.View());
  out.push_back(',');
  AppendCsvField(out, node.Path.View());
  out.push_back(',');
  AppendCsvField(out, facts.DisplayText);
  out.push_back(',');
  AppendCsvField(out, facts.FileName);
  out.push_back(',');
  out.append(node.FoundIgnoringCase ? "true" : "false").push_back(',');
  AppendCsvField(out, facts.NameOnDisk);
  out.push_back(',');
  out.append(RowIsValidUtf8(facts) ? "true" : "false").append("\r\n");
}

}  // namespace

void WriteCsvMap(OutputBuffer& out, SiteMap& map, const ReportContext& context) {
  out.Append(kHeader);
  std::string row;
  ForEachNodeFacts(map, context.NameOnDisk, [&](const NodeFacts& facts) {
    row.clear();
    AppendRow(row, facts);
    out.Append(row);
  });
}

}  // namespace veltrane
