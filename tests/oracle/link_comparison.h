#pragma once

#include <string>

#include "html5/html_link_collector.h"

namespace veltrane {

// The first place where `got` differs from `expected` (a link, its line, the base,
// an anchor, a stylesheet's place), said in a line with the texts escaped; empty
// when the two are the same. A line of 0 in `expected` is not known and matches any:
// parse5 has no place for an element the tree builder made itself (html, body) and a
// later tag gave attributes to.
std::string FirstDifference(const HtmlLinks& expected, const HtmlLinks& got);

// The first link or anchor of `expected` that `got` lacks, in any order and on any
// line (each counted as often as it comes), or a base that differs; empty when none.
std::string FirstLackedInAnyOrder(const HtmlLinks& expected, const HtmlLinks& got);

// `text` with blanks, controls, '\' and bytes from 0x7F up written as \xHH, quoted.
std::string Shown(const std::string& text);

}  // namespace veltrane
