#pragma once

namespace veltrane {

// The threads that parse pages ahead of an HTML5 crawl: none. With the tokenizer the
// crawl reads a page faster than a worker hands one over: on the generated
// 100,000-page site, 1.3 s with none against 5.3 s with two and 5.5 s with eight
// (wall time; the CPU time four to five times the wall); on the Python
// documentation eight took 0.12 s against 0.19 s in one run, but 0.33 s of CPU
// against 0.19 s, and in later runs one to eight took as long or longer (0.18 to
// 0.28 s), as they did on cppreference and erlang-doc (1.21 to 1.35 s against 1.01).
unsigned DefaultParseAheadWorkers();

}  // namespace veltrane
