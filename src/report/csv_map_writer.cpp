#include "report/csv_map_writer.h"

#include <cstring>
#include <string>

#include "report/decimal_text.h"
#include "report/node_facts.h"
#include "report/record_room.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

constexpr std::string_view kHeader =
    "number,parent,depth,kind,scheme,host,path,display_text,file_name,found_ignoring_case,"
    "name_on_disk,valid_utf8,line\r\n";

template <std::size_t N>
char* Put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + N - 1;
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Writes the file names of a walk, which all start with its base directory: what
// the base needs is told once, then only the rest of each name is looked at. The
// field is the one WriteCsvField writes for the whole name.
class FileNameField {
 public:
  char* Write(char* at, std::string_view name, std::size_t base_length) {
    Learn(name.substr(0, base_length));
    const std::string_view below = name.substr(base_length);
    if (!base_plain_ || NeedsCsvQuotes(below)) return WriteCsvField(at, name);
    return Put(Put(at, base_), below);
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

bool RowIsValidUtf8(const NodeFacts& facts, FileNameField& file_names) {
  const LinkNode& node = *facts.Node;
  return IsValidUtf8(node.Scheme.View()) && IsValidUtf8(node.Host.View()) &&
         IsValidUtf8(node.Path.View()) &&
         (!facts.HasFileName || file_names.IsValid(facts.FileName, facts.BaseLength)) &&
         IsValidUtf8(facts.NameOnDisk);
}

// The bytes of a row beside its texts: numbers, separators and literals.
constexpr std::size_t kRowFrameBound = 160;

// Writes one row straight into the output.
void WriteRow(RecordRoom& room, FileNameField& file_names, const NodeFacts& facts) {
  const LinkNode& node = *facts.Node;
  const std::string_view path = node.Path.View();
  const std::size_t bound =
      kRowFrameBound + CsvFieldBound(node.Scheme.Length()) + CsvFieldBound(node.Host.Length()) +
      CsvFieldBound(path.size()) + CsvFieldBound(facts.DisplayText.size()) +
      CsvFieldBound(facts.FileName.size()) + CsvFieldBound(facts.NameOnDisk.size());
  char* at = room.Begin(bound);
  at = WriteDecimal(at, facts.Number);
  *at++ = ',';
  if (facts.Parent >= 0) at = WriteDecimal(at, facts.Parent);
  *at++ = ',';
  at = WriteDecimal(at, facts.Depth);
  *at++ = ',';
  at = Put(at, KindName(facts.Kind));
  *at++ = ',';
  at = WriteCsvField(at, node.Scheme.View());
  *at++ = ',';
  at = WriteCsvField(at, node.Host.View());
  *at++ = ',';
  char* const path_field = at;
  at = WriteCsvField(at, path);
  const std::size_t path_length = static_cast<std::size_t>(at - path_field);
  *at++ = ',';
  const bool same_view =
      facts.DisplayText.data() == path.data() && facts.DisplayText.size() == path.size();
  if (same_view || facts.DisplayText == path) {
    // The same text is written the same way: copied from just before.
    std::memmove(at, path_field, path_length);
    at += path_length;
  } else {
    at = WriteCsvField(at, facts.DisplayText);
  }
  *at++ = ',';
  if (facts.HasFileName) at = file_names.Write(at, facts.FileName, facts.BaseLength);
  at = node.FoundIgnoringCase ? Put(at, ",true,") : Put(at, ",false,");
  at = WriteCsvField(at, facts.NameOnDisk);
  at = RowIsValidUtf8(facts, file_names) ? Put(at, ",true,") : Put(at, ",false,");
  if (node.Line > 0) at = WriteDecimal(at, node.Line);
  at = Put(at, "\r\n");
  room.End(at);
}

}  // namespace

void WriteCsvMap(OutputBuffer& out, SiteMap& map, const ReportContext& context) {
  out.Append(kHeader);
  RecordRoom room(out);
  FileNameField file_names;
  ForEachNodeFacts(map, context.NameOnDisk,
                   [&](const NodeFacts& facts) { WriteRow(room, file_names, facts); });
}

}  // namespace veltrane
