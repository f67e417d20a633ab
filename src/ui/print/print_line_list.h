#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/site_map.h"
#include "ui/print/print_line.h"

namespace veltrane {

// The lines of a printout, in order (index 0 first). Owns its lines: releasing
// the list frees every one. It starts with room for `limit` lines and, when
// full, raises its limit by `delta`; appending stays amortised constant time.
class PrintLineList {
 public:
  explicit PrintLineList(int limit = 100, int delta = 10);
  PrintLineList(const PrintLineList&) = delete;
  PrintLineList& operator=(const PrintLineList&) = delete;
  ~PrintLineList();

  // Appends `line` and takes it over.
  void Add(std::unique_ptr<PrintLine> line);
  int Count() const { return static_cast<int>(items_.size()); }
  // The line at `index`, which must be below Count().
  const PrintLine& At(int index) const { return *items_[static_cast<std::size_t>(index)]; }
  // Lines the list holds before it grows again.
  int Limit() const { return limit_; }

 private:
  std::vector<std::unique_ptr<PrintLine>> items_;
  int limit_;
  int delta_;
};

// Appends one line per node of `map`, in walk order, root first. An empty map
// adds nothing.
void AddMapLines(const SiteMap& map, PrintLineList& lines);

}  // namespace veltrane
