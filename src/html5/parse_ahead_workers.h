#pragma once

namespace veltrane {

// The most threads that may read pages ahead of an HTML5 crawl.
constexpr int kMaxParseAheadWorkers = 64;

// The threads that read pages ahead of an HTML5 crawl by default: one less than the
// processors this process may run on (its affinity), at most eight, and none on a
// single processor. Measured side by side on Debian's Python documentation,
// cppreference and erlang-doc (15 processors, whole processes): eight threads took
// 0.36, 0.31 and 0.37 times the wall time of none, for 1.3 times its CPU time; on two
// processors (taskset -c 0,1) one to eight took 0.65 to 0.76 times. The threads start
// only on a site of large pages (see Html5LinkSource::kReadAheadFromPageBytes): on the
// generated sites of 10,000 and 100,000 small pages they cost as much as they saved.
unsigned DefaultParseAheadWorkers();

}  // namespace veltrane
