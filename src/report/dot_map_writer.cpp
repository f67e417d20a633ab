/*
 * Turns one walk over the map into Graphviz text. For each walked node, DotGraph builds a key for
 * the link's target, declares a graph node the first time that key turns up, and then adds the
 * edge from the parent's graph node. ids_ holds one id per key, while numbers_ remembers which id
 * each walk number got. An edge reads the parent's entry there, so a parent must be added before
 * its children.
 */
#include "report/dot_map_writer.h"

#include <string>
#include <unordered_map>

#include "model/ascii.h"
#include "report/node_facts.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

constexpr std::string_view kMissingColour = "#FF0000";
constexpr std::string_view kOffsiteColour = "#0000FF";
constexpr std::string_view kCircularColour = "#008000";
constexpr std::string_view kExcludedColour = "#808080";

// What makes two links meet in one graph node: the file they name, ignoring case;
// offsite targets and links into a page by their text.
std::string TargetKey(const NodeFacts& facts) {
  // The prefixes keep the three sorts apart: an offsite target and a file with equal text stay
  // separate graph nodes.
  if (facts.Node->Offsite) return "offsite:" + std::string(facts.DisplayText);
  if (!facts.HasFileName) return "text:" + std::string(facts.DisplayText);
  return "file:" + AsciiUppered(facts.FileName);
}

std::string_view NodeColour(NodeKind kind) {
  if (kind == NodeKind::Missing) return kMissingColour;
  if (kind == NodeKind::Offsite) return kOffsiteColour;
  if (kind == NodeKind::Excluded) return kExcludedColour;
  return {};
}

std::string_view EdgeColour(NodeKind kind) {
  // Only the edge turns green; the target's graph node stands for the page itself and takes no
  // colour from a circular link.
  if (kind == NodeKind::Circular) return kCircularColour;
  return NodeColour(kind);
}

void AppendColour(std::string& out, std::string_view colour) {
  if (colour.empty()) return;
  out.append(", color=\"").append(colour).append("\", fontcolor=\"").append(colour).append("\"");
}

class DotGraph {
 public:
  explicit DotGraph(OutputBuffer& out) : out_(out) {}

  void Add(const NodeFacts& facts) {
    line_.clear();
    const std::size_t id = GraphNodeOf(facts);
    if (numbers_.size() <= static_cast<std::size_t>(facts.Number))
      numbers_.resize(facts.Number + 1);
    numbers_[facts.Number] = id;
    if (facts.Parent >= 0) {
      // A second link from the root to a file already declared as n1 writes just "n0 -> n1;"
      // again.
      line_.append("  n").append(std::to_string(numbers_[facts.Parent])).append(" -> n");
      line_.append(std::to_string(id));
      const std::string_view colour = EdgeColour(facts.Kind);
      if (!colour.empty()) line_.append(" [color=\"").append(colour).append("\"]");
      line_.append(";\n");
    }
    out_.Append(line_);
  }

 private:
  // The graph node of the link's target, declared into line_ when it is new.
  std::size_t GraphNodeOf(const NodeFacts& facts) {
    // The size is taken before the insertion, so ids run 0, 1, 2 in order of first sight. Label
    // and colour stay those of the first link to the target.
    auto [it, inserted] = ids_.emplace(TargetKey(facts), ids_.size());
    if (!inserted) return it->second;
    line_.append("  n").append(std::to_string(it->second)).append(" [label=\"");
    AppendDotText(line_, facts.DisplayText);
    line_.push_back('"');
    AppendColour(line_, NodeColour(facts.Kind));
    line_.append("];\n");
    return it->second;
  }

  OutputBuffer& out_;
  std::string line_;
  std::unordered_map<std::string, std::size_t> ids_;
  // The graph node of each map node, by its number in the walk.
  std::vector<std::size_t> numbers_;
};

}  // namespace

void WriteDotMap(OutputBuffer& out, const SiteMap& map, const ReportContext& context) {
  out.Append("digraph veltrane_map {\n  node [shape=box];\n");
  if (context.Run.Cancelled) {
    std::string comment("  comment=\"");
    AppendDotText(comment, kInterruptedText);
    out.Append(comment.append("\";\n"));
  }
  DotGraph graph(out);
  ForEachNodeFacts(map, context.NameOnDisk, [&](const NodeFacts& facts) { graph.Add(facts); });
  out.Append("}\n");
}

}  // namespace veltrane
