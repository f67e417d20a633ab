#pragma once

#include <vector>

namespace veltrane {

// Who reads a documented difference's page otherwise than CollectHtmlLinks.
enum class Departs {
  // Gumbo's tree departs from the HTML standard; parse5 reads the page as the
  // collector does.
  Gumbo,
  // Both trees: the standard's tree construction moves, merges or drops what the page
  // wrote, and the collector, reading the tokens, takes each where the page has it.
  BothTrees,
};

// A page on which CollectHtmlLinks and a reference's document tree give different
// links, and why. Each is a case of its own in the tests: the readings must differ
// on it as Departs says. A page of the tests' corpora on which it shows is named in
// ShownOn: there it is held against the reference that does not depart, or, for
// BothTrees, each reference's links and anchors must be among the collector's, in
// any order and on any line.
struct DocumentedDifference {
  const char* Name;
  const char* Page;
  const char* Reason;
  Departs Who;
  std::vector<const char*> ShownOn;  // paths below the source tree
};

// Every documented difference, by name.
const std::vector<DocumentedDifference>& DocumentedDifferences();

// The difference shown on the corpus page `path`, or null when none is.
const DocumentedDifference* DifferenceShownOn(const char* path);

}  // namespace veltrane
