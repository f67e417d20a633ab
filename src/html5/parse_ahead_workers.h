#pragma once

namespace veltrane {

// The most threads that may read pages ahead of an HTML5 crawl.
constexpr int kMaxParseAheadWorkers = 64;

// The threads that read pages ahead of an HTML5 crawl by default: one less than the
// processors this process may run on (its affinity), at least two and at most eight,
// and none on a single processor. Measured side by side as whole processes on
// Debian's Python documentation, cppreference and erlang-doc: on 15 processors eight
// threads took 0.37, 0.35 and 0.37 times the wall time of none, for 1.3 to 1.5 times
// its CPU time; on two processors (taskset -c 0,1) two took 0.68, 0.73 and 0.70 times,
// where one took 0.76, 1.04 and 0.93 (its runs spread from 0.66 to 1.18). The threads
// start only on a site of large pages (see Html5LinkSource::kReadAheadFromPageBytes):
// on the generated sites of 10,000 and 100,000 small pages they cost as much as they
// saved.
unsigned DefaultParseAheadWorkers();

}  // namespace veltrane
