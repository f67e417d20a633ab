#pragma once

#include <cstddef>
#include <string>

#include "mapfile/map_text_style.h"
#include "mapfile/output_buffer.h"
#include "model/site_map.h"

namespace veltrane {

// Produces the text of a map in a style: the legend, an empty line, then one line
// per node in walk order (indent, connector, label, line end). The indent is a bar
// for every level from 2 to the node's depth; the connector is the tee for a node
// with a next sibling, the corner for a last child, nothing for the root; the label
// is the node's display text, between double quotes when offsite, between "#" when
// missing, between "(" and ")" when circular. Lines have no length limit.
class MapTextWriter {
 public:
  explicit MapTextWriter(const MapTextStyle& style);

  // Writes the whole text of `map` into `out`, root first; a map without a root
  // gives the legend and the empty line only. Stops early once a write of `out` has
  // failed. Does not flush `out`.
  void Write(const SiteMap& map, OutputBuffer& out) const;

 private:
  void WriteIndent(std::size_t bars, OutputBuffer& out) const;
  void WriteLine(const LinkNode& node, std::int32_t depth, bool is_last, OutputBuffer& out) const;

  MapTextStyle style_;
  // Bars one after another, so that most indents are a single copy.
  std::string bar_run_;
};

}  // namespace veltrane
