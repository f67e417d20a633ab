#include "ui/print/print_line_list.h"

#include <algorithm>
#include <utility>

#include "model/tree_walk.h"

namespace veltrane {

PrintLineList::PrintLineList(int limit, int delta)
    : limit_(std::max(limit, 0)), delta_(std::max(delta, 1)) {
  items_.reserve(static_cast<std::size_t>(limit_));
}

PrintLineList::~PrintLineList() = default;

void PrintLineList::Add(std::unique_ptr<PrintLine> line) {
  // The limit grows by the step, but the storage beneath grows as a vector
  // does: reserving each step exactly would copy the whole list every ten
  // lines, quadratic in the size of the map.
  if (Count() == limit_) limit_ += delta_;
  items_.push_back(std::move(line));
}

void AddMapLines(const SiteMap& map, PrintLineList& lines) {
  for (const WalkStop& stop : TreeWalk(map)) {
    const LinkNode& node = *stop.Node;
    lines.Add(std::make_unique<PrintLine>(stop.Depth, Str255(DisplayText(node)), &node));
  }
}

}  // namespace veltrane
