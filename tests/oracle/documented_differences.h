#pragma once

#include <vector>

namespace veltrane {

// A page on which CollectHtmlLinks and gumbo's document tree give different links,
// and why. Each is a case of its own in the tests: the two readings must differ on
// it, and parse5 must read it as StandardAgrees says.
struct DocumentedDifference {
  const char* Name;
  const char* Page;
  const char* Reason;
  // True when parse5, which builds the tree as the HTML standard says, reads the
  // page as CollectHtmlLinks does: gumbo departs from the standard there. False
  // when the standard's tree itself moves or merges what the page wrote, and the
  // collector, reading the tokens, takes it where the page has it.
  bool StandardAgrees;
};

// Every documented difference, by name.
const std::vector<DocumentedDifference>& DocumentedDifferences();

}  // namespace veltrane
