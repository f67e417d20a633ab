/*
 * Gives each kind its word for the reports and tallies kinds into counts.
 */
#include "model/offsite_result.h"

namespace veltrane {

std::string_view OffsiteKindName(OffsiteKind kind) {
  switch (kind) {
    case OffsiteKind::Ok:
      return "ok";
    case OffsiteKind::Redirected:
      return "redirected";
    case OffsiteKind::Broken:
      return "broken";
    case OffsiteKind::Unchecked:
      // Falls to the return after the switch, which also covers a value that is none of the
      // enumerators.
      break;
  }
  return "unchecked";
}

void OffsiteCounts::Add(OffsiteKind kind) {
  switch (kind) {
    case OffsiteKind::Ok:
      ++Ok;
      break;
    case OffsiteKind::Redirected:
      ++Redirected;
      break;
    case OffsiteKind::Broken:
      ++Broken;
      break;
    case OffsiteKind::Unchecked:
      ++Unchecked;
      break;
  }
}

}  // namespace veltrane
