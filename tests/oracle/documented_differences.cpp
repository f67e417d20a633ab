#include "documented_differences.h"

namespace veltrane {

const std::vector<DocumentedDifference>& DocumentedDifferences() {
  static const std::vector<DocumentedDifference> differences = {};
  return differences;
}

}  // namespace veltrane
