#include "report/json_map_writer.h"

#include <string>

#include "report/node_facts.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

void AppendKey(std::string& out, std::string_view key) {
  out.push_back('"');
  out.append(key);
  out.append("\":");
}

void AppendTextMember(std::string& out, std::string_view key, std::string_view text) {
  AppendKey(out, key);
  AppendJsonText(out, text);
}

void AppendNumberMember(std::string& out, std::string_view key, std::int64_t n) {
  AppendKey(out, key);
  out.append(std::to_string(n));
}

void AppendBoolMember(std::string& out, std::string_view key, bool value) {
  AppendKey(out, key);
  out.append(value ? "true" : "false");
}

void AppendTextArray(std::string& out, const std::vector<std::string>& texts) {
  out.push_back('[');
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendJsonText(out, texts[i]);
  }
  out.push_back(']');
}

void AppendHead(std::string& out, const SiteMap& map, const ReportRunOptions& run) {
  out.append("{\n");
  AppendTextMember(out, "format", "veltrane-map 1");
  out.append(",\n\"counts\": {");
  AppendNumberMember(out, "links", map.LinkCount);
  out.push_back(',');
  AppendNumberMember(out, "missing", map.MissingCount);
  out.push_back(',');
  AppendNumberMember(out, "circular", map.CircularCount);
  out.push_back(',');
  AppendNumberMember(out, "offsite", map.OffsiteCount);
  out.append("},\n\"options\": {");
  AppendTextMember(out, "base_dir", run.BaseDir);
  out.push_back(',');
  AppendTextMember(out, "home", run.Home);
  out.push_back(',');
  AppendTextMember(out, "host", run.Host);
  out.push_back(',');
  AppendTextMember(out, "scheme", run.Scheme);
  out.push_back(',');
  AppendBoolMember(out, "html5", run.Html5);
  out.push_back(',');
  AppendBoolMember(out, "cancelled", run.Cancelled);
  out.append("},\n\"nodes\": [");
}

void AppendNode(std::string& out, const NodeFacts& facts) {
  const LinkNode& node = *facts.Node;
  out.append(facts.Number == 0 ? "\n{" : ",\n{");
  AppendNumberMember(out, "number", facts.Number);
  out.push_back(',');
  AppendKey(out, "parent");
  out.append(facts.Parent < 0 ? "null" : std::to_string(facts.Parent));
  out.push_back(',');
  AppendNumberMember(out, "depth", facts.Depth);
  out.push_back(',');
  AppendTextMember(out, "kind", KindName(facts.Kind));
  out.push_back(',');
  AppendTextMember(out, "scheme", node.Scheme.View());
  out.push_back(',');
  AppendTextMember(out, "host", node.Host.View());
  out.push_back(',');
  AppendTextMember(out, "path", node.Path.View());
  out.push_back(',');
  AppendTextMember(out, "display_text", facts.DisplayText);
  out.push_back(',');
  AppendKey(out, "file_name");
  if (facts.HasFileName) {
    AppendJsonText(out, facts.FileName);
  } else {
    out.append("null");
  }
  out.push_back(',');
  AppendBoolMember(out, "found_ignoring_case", node.FoundIgnoringCase);
  out.push_back(',');
  AppendKey(out, "name_on_disk");
  if (node.FoundIgnoringCase) {
    AppendJsonText(out, facts.NameOnDisk);
  } else {
    out.append("null");
  }
  out.push_back('}');
}

void AppendMissing(std::string& out, const std::vector<MissingTarget>& targets) {
  out.append(",\n\"missing\": [");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const MissingTarget& target = targets[i];
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "path", target.Path);
    out.push_back(',');
    AppendTextMember(out, "file_name", target.FileName);
    out.push_back(',');
    AppendNumberMember(out, "links", target.LinkCount);
    out.push_back(',');
    AppendKey(out, "pages");
    AppendTextArray(out, target.Pages);
    out.push_back('}');
  }
  out.append("]");
}

void AppendCaseMismatches(std::string& out, const std::vector<CaseMismatch>& mismatches) {
  out.append(",\n\"did_you_mean\": [");
  for (std::size_t i = 0; i < mismatches.size(); ++i) {
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "written", mismatches[i].Written);
    out.push_back(',');
    AppendTextMember(out, "on_disk", mismatches[i].NameOnDisk);
    out.push_back(',');
    AppendNumberMember(out, "links", mismatches[i].LinkCount);
    out.push_back('}');
  }
  out.append("]");
}

void AppendPageLinks(std::string& out, const std::vector<PageLink>& links) {
  out.push_back('[');
  for (std::size_t i = 0; i < links.size(); ++i) {
    out.append(i == 0 ? "\n{" : ",\n{");
    AppendTextMember(out, "page", links[i].Page);
    out.push_back(',');
    AppendTextMember(out, "target", links[i].Target);
    out.push_back('}');
  }
  out.push_back(']');
}

void AppendDiff(std::string& out, const MapDiff& diff) {
  out.append(",\n\"diff\": {");
  AppendTextMember(out, "against", diff.Against);
  out.append(",\n\"broken\": ");
  AppendPageLinks(out, diff.Broken);
  out.append(",\n\"fixed\": ");
  AppendPageLinks(out, diff.Fixed);
  out.append("}");
}

void AppendSections(std::string& out, const ReportContext& context) {
  if (context.Missing != nullptr) AppendMissing(out, *context.Missing);
  if (context.CaseMismatches != nullptr) AppendCaseMismatches(out, *context.CaseMismatches);
  if (context.Orphans != nullptr) {
    out.append(",\n\"orphans\": ");
    AppendTextArray(out, *context.Orphans);
  }
  if (context.Diff != nullptr) AppendDiff(out, *context.Diff);
}

}  // namespace

void WriteJsonMap(OutputBuffer& out, SiteMap& map, const ReportContext& context) {
  std::string text;
  AppendHead(text, map, context.Run);
  ForEachNodeFacts(map, context.NameOnDisk, [&](const NodeFacts& facts) {
    AppendNode(text, facts);
    out.Append(text);
    text.clear();
  });
  text.append("\n]");
  AppendSections(text, context);
  text.append("\n}\n");
  out.Append(text);
}

}  // namespace veltrane
