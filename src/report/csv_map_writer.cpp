#include "report/csv_map_writer.h"

#include <cstring>
#include <string>

#include "model/valid_utf8.h"
#include "report/node_facts.h"
#include "report/offsite_links.h"
#include "report/record_fields.h"
#include "report/record_room.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

constexpr std::string_view kHeader =
    "number,parent,depth,kind,scheme,host,path,display_text,file_name,found_ignoring_case,"
    "name_on_disk,valid_utf8,line\r\n";
// The header of a map whose offsite addresses were checked.
constexpr std::string_view kCheckedHeader =
    "number,parent,depth,kind,scheme,host,path,display_text,file_name,found_ignoring_case,"
    "name_on_disk,valid_utf8,line,offsite_kind,offsite_status,offsite_final_url\r\n";

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Writes the file names of a walk, which all start with its base directory: what
// the base needs is told once, then only the rest of each name is looked at. The
// field is the one WriteCsvField writes for the whole name.
class FileNameFields {
 public:
  char* Write(char* at, std::string_view name, std::size_t base_length) {
    Learn(name.substr(0, base_length));
    const std::string_view below = name.substr(base_length);
    if (!base_plain_ || NeedsCsvQuotes(below)) return WriteCsvField(at, name);
    return Literal{below}.Put(Literal{base_}.Put(at));
  }

  // IsValidUtf8 of the whole name.
  bool IsValid(std::string_view name, std::size_t base_length) {
    Learn(name.substr(0, base_length));
    // ASCII ends no sequence early: the rest decides alone.
    return base_ascii_ ? IsValidUtf8(name.substr(base_length)) : IsValidUtf8(name);
  }

 private:
  // Every name of a walk starts with the same base: the first one tells it.
  void Learn(std::string_view base) {
    if (known_ && base.size() == base_.size()) return;
    known_ = true;
    base_.assign(base);
    base_plain_ = !NeedsCsvQuotes(base);
    base_ascii_ = IsAscii(base);
  }

  std::string base_;
  bool known_ = false;
  bool base_plain_ = true;
  bool base_ascii_ = true;
};

bool RowIsValidUtf8(const NodeFacts& facts, FileNameFields& file_names) {
  const LinkNode& node = *facts.Node;
  return IsValidUtf8(node.Scheme.View()) && IsValidUtf8(node.Host.View()) &&
         IsValidUtf8(node.Path.View()) &&
         (!facts.HasFileName || file_names.IsValid(facts.FileName, facts.BaseLength)) &&
         IsValidUtf8(facts.NameOnDisk);
}

// A node's file name as a CSV field, empty where it has none.
struct FileNameField {
  FileNameFields& Names;
  const NodeFacts& Facts;
  std::size_t Bound() const {
    return Facts.HasFileName ? CsvFieldBound(Facts.FileName.size()) : std::size_t{0};
  }
  char* Put(char* at) const {
    return Facts.HasFileName ? Names.Write(at, Facts.FileName, Facts.BaseLength) : at;
  }
};

// The path, a comma, then the display text, which mostly is the path and is then
// written as a copy of the path's field.
struct PathAndDisplayText {
  std::string_view Path;
  std::string_view Display;
  std::size_t Bound() const {
    return CsvFieldBound(Path.size()) + 1 + CsvFieldBound(Display.size());
  }
  char* Put(char* at) const {
    char* const path_field = at;
    at = WriteCsvField(at, Path);
    const std::size_t path_length = static_cast<std::size_t>(at - path_field);
    *at++ = ',';
    const bool same_view = Display.data() == Path.data() && Display.size() == Path.size();
    if (!same_view && Display != Path) return WriteCsvField(at, Display);
    std::memmove(at, path_field, path_length);
    return at + path_length;
  }
};

// The three fields of the offsite check after a comma each: empty but for an offsite
// node whose address was asked.
std::string OffsiteFields(const OffsiteAddresses& addresses, const NodeFacts& facts) {
  const std::uint32_t id =
      facts.Kind == NodeKind::Offsite ? addresses.IdOf(*facts.Node) : OffsiteAddresses::kNone;
  if (id == OffsiteAddresses::kNone || !addresses.Results[id]) return ",,,";
  const OffsiteResult& result = *addresses.Results[id];
  std::string fields = ",";
  fields.append(OffsiteKindName(result.Kind)).append(",");
  AppendCsvField(fields, OffsiteStatusText(result));
  fields.append(",");
  AppendCsvField(fields, result.FinalUrl);
  return fields;
}

// Writes one row straight into the output.
void WriteRow(RecordRoom& room, FileNameFields& file_names, const NodeFacts& facts,
              const OffsiteAddresses* checked) {
  const LinkNode& node = *facts.Node;
  const bool valid_utf8 = RowIsValidUtf8(facts, file_names);
  WriteRecord(
      room, Decimal{facts.Number}, Literal{","}, DecimalOr{facts.Parent >= 0, facts.Parent, ""},
      Literal{","}, Decimal{facts.Depth}, Literal{","}, Literal{KindName(facts.Kind)}, Literal{","},
      CsvText{node.Scheme.View()}, Literal{","}, CsvText{node.Host.View()}, Literal{","},
      PathAndDisplayText{node.Path.View(), facts.DisplayText}, Literal{","},
      FileNameField{file_names, facts},
      LiteralChoice{node.FoundIgnoringCase, {",true,"}, {",false,"}}, CsvText{facts.NameOnDisk},
      LiteralChoice{valid_utf8, {",true,"}, {",false,"}}, DecimalOr{node.Line > 0, node.Line, ""},
      Literal{checked != nullptr ? OffsiteFields(*checked, facts) : std::string()},
      Literal{"\r\n"});
}

}  // namespace

void WriteCsvMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context) {
  const OffsiteAddresses* checked = map.OffsiteUrls.Checked ? &map.OffsiteUrls : nullptr;
  out.Append(checked != nullptr ? kCheckedHeader : kHeader);
  RecordRoom room(out);
  FileNameFields file_names;
  ForEachNodeFacts(map, context.NameOnDisk,
                   [&](const NodeFacts& facts) { WriteRow(room, file_names, facts, checked); });
}

}  // namespace veltrane
