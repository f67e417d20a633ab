#pragma once

namespace veltrane {

// The threads that parse pages ahead of an HTML5 crawl: as many as help, never
// more than the machine's cores. On the Python documentation two gave twice the
// speed of none and eight the most; more gained nothing.
unsigned DefaultParseAheadWorkers();

}  // namespace veltrane
