#pragma once

#include "report/node_facts.h"

namespace veltrane {

// A NameOnDiskLookup that matches a node's file name ignoring case as the crawl
// does, component by component below the base directory, and returns the name it
// finds relative to the base directory ("/" between components); empty when no
// such file exists (any more). Directory listings are read once and kept for as
// long as the lookup lives.
NameOnDiskLookup MakeNameOnDiskLookup();

}  // namespace veltrane
